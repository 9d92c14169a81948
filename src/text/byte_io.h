#ifndef GAGWIT_TEXT_BYTE_IO_H_
#define GAGWIT_TEXT_BYTE_IO_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace gagwit {

// Where a line reader gets its bytes from: a file, or memory in tests.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to `size` bytes into `buffer` and returns how many; 0 means the end of the source.
  // A failing read throws RunFailure (kReadFailed).
  virtual std::size_t read(char* buffer, std::size_t size) = 0;
  // How many bytes the source expects to hand out, or 0 when it cannot tell; a hint only.
  virtual std::size_t sizeHint() const { return 0; }
};

// Where a line writer puts its bytes: a file, or memory in tests.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Writes all of `bytes`, or throws RunFailure (kWriteFailed).
  virtual void write(std::string_view bytes) = 0;
  // Makes the written bytes final and releases the sink; a failure throws RunFailure
  // (kWriteFailed).
  virtual void close() = 0;
};

// A source over bytes held in memory, handed out in pieces of at most `chunk` bytes so that tests
// can make lines cross buffer boundaries.
class StringSource : public ByteSource {
 public:
  explicit StringSource(std::string bytes, std::size_t chunk = 1 << 16);
  std::size_t read(char* buffer, std::size_t size) override;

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

}  // namespace gagwit

#endif  // GAGWIT_TEXT_BYTE_IO_H_
