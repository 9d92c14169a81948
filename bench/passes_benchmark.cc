// The counting pass and the extraction pass over a joke collection held in memory.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "base/byte_io.h"
#include "jokes/joke_selection.h"

namespace {

using namespace gagwit;

// Hands out bytes that stay where they are, so that a run measures the passes and not a copy.
class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
  std::size_t read(char* buffer, std::size_t size) override {
    std::size_t count = std::min(size, bytes_.size());
    std::memcpy(buffer, bytes_.data(), count);
    bytes_.remove_prefix(count);
    return count;
  }

 private:
  std::string_view bytes_;
};

// About `size` bytes of jokes of two to eleven lines between separators.
const std::string& collection(std::size_t size) {
  static std::map<std::size_t, std::string> made;
  std::string& bytes = made[size];
  if (!bytes.empty()) return bytes;
  std::mt19937_64 random(20261222);
  bytes = "A collection made for measuring.\r\n***\r\n";
  while (bytes.size() < size) {
    for (int line = 2 + static_cast<int>(random() % 10); line > 0; --line) {
      bytes.append(4 + random() % 60, 'w').append("\r\n");
    }
    bytes += "***\r\n";
  }
  return bytes;
}

std::uint64_t countAll(const std::string& bytes) {
  TextLineReader reader(std::make_unique<MemorySource>(bytes), "bench");
  return countSeparators(reader).separators;
}

void countingPass(benchmark::State& state) {
  const std::string& bytes = collection(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(countAll(bytes));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void extractingTheLastJoke(benchmark::State& state) {
  const std::string& bytes = collection(static_cast<std::size_t>(state.range(0)));
  std::uint64_t separators = countAll(bytes);
  for (auto _ : state) {
    TextLineReader reader(std::make_unique<MemorySource>(bytes), "bench");
    std::size_t lines = 0;
    extractJoke(reader, separators - 1, [&](std::string_view) { ++lines; });
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

BENCHMARK(countingPass)->Arg(100'000)->Arg(10'000'000)->Arg(100'000'000);
BENCHMARK(extractingTheLastJoke)->Arg(100'000)->Arg(10'000'000)->Arg(100'000'000);

}  // namespace

BENCHMARK_MAIN();
