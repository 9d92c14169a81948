// The least a mapped reading of a collection costs, for measuring beside gagwit and `wc -l`: the
// file mapped 4 MiB at a time through the system's seam, as a run maps it, and its LF bytes
// counted (with AVX2 where the processor has it, asking for each page a page ahead as the line
// scan does), nothing else.
//
//   gagwit_mapped_count FILE

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "os/processor.h"
#include "os/system.h"

#if defined(__x86_64__)
#include <bit>

#include "base/x86_vectors.h"
#endif

namespace {

constexpr std::size_t kWindow = std::size_t{1} << 22;

// The LF bytes among `size` at `bytes`, one at a time.
std::uint64_t countPortable(const char* bytes, std::size_t size) {
  std::uint64_t count = 0;
  for (std::size_t i = 0; i < size; ++i) count += bytes[i] == '\n';
  return count;
}

#if defined(__x86_64__)
// countPortable, 64 bytes at a time, asking for the bytes a page ahead.
GAGWIT_AVX2_POPCNT std::uint64_t countAvx2(const char* bytes, std::size_t size) {
  const __m256i lf = _mm256_set1_epi8('\n');
  std::uint64_t count = 0;
  std::size_t i = 0;
  for (; i + 64 <= size; i += 64) {
    __builtin_prefetch(bytes + std::min(i + 4096, size - 1));
    count += static_cast<std::uint64_t>(std::popcount(gagwit::avx2Bits(
        _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + i)), lf),
        _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + i + 32)),
                          lf))));
  }
  return count + countPortable(bytes + i, size - i);
}
#endif

// countPortable, with the widest vectors the processor has.
std::uint64_t countLineFeeds(const char* bytes, std::size_t size) {
#if defined(__x86_64__)
  if (gagwit::processorHas(gagwit::VectorUnit::kAvx2)) return countAvx2(bytes, size);
#endif
  return countPortable(bytes, size);
}

// Adds the LF bytes of `file`, `size` bytes long, to `lineFeeds`; false where a window cannot be
// mapped.
bool countMapped(gagwit::ReadableFile& file, std::uint64_t size, std::uint64_t& lineFeeds) {
  for (std::uint64_t offset = 0; offset < size; offset += kWindow) {
    std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(kWindow, size - offset));
    std::unique_ptr<gagwit::MappedBytes> mapped;
    if (file.map(offset, length, mapped) != 0) return false;
    lineFeeds += countLineFeeds(mapped->bytes(), length);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gagwit_mapped_count FILE\n");
    return 2;
  }
  gagwit::System& system = gagwit::realSystem();
  std::unique_ptr<gagwit::ReadableFile> file;
  gagwit::FileStatus status;
  std::uint64_t lineFeeds = 0;
  if (system.openForReading(argv[1], file) != 0 || file->status(status) != 0 ||
      !countMapped(*file, status.size, lineFeeds)) {
    std::fprintf(stderr, "gagwit_mapped_count: cannot map %s\n", argv[1]);
    return 1;
  }
  std::printf("%" PRIu64 "\n", lineFeeds);
  return 0;
}
