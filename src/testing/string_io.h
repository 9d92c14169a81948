#ifndef GAGWIT_TESTING_STRING_IO_H_
#define GAGWIT_TESTING_STRING_IO_H_

// Byte sources and sinks in memory, for tests, fuzzers and benchmarks.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/byte_io.h"

namespace gagwit::testing {

// A source over bytes held in memory, handed out in pieces of at most `chunk` bytes so that tests
// can make lines cross buffer boundaries.
class StringSource : public ByteSource {
 public:
  explicit StringSource(std::string bytes, std::size_t chunk = 1 << 16);
  std::size_t read(char* buffer, std::size_t size) override;
  bool seek(std::uint64_t offset) override;

 private:
  std::string bytes_;
  std::size_t chunk_;
  std::size_t position_ = 0;
};

// A sink that appends to a string the caller owns and keeps reading.
class StringSink : public ByteSink {
 public:
  explicit StringSink(std::string& out) : out_(out) {}
  void write(std::string_view bytes) override { out_.append(bytes); }
  void close() override {}

 private:
  std::string& out_;
};

}  // namespace gagwit::testing

#endif  // GAGWIT_TESTING_STRING_IO_H_
