#ifndef GAGWIT_BASE_BYTE_IO_H_
#define GAGWIT_BASE_BYTE_IO_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace gagwit {

// A version of a file: equal stamps are one file, unchanged.
struct SourceStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t modified = 0;  // nanoseconds since 1970
  std::int64_t changed = 0;   // nanoseconds since 1970; no rewrite can set it back

  friend bool operator==(const SourceStamp&, const SourceStamp&) = default;
};

// Where a line reader gets its bytes from: a file, or memory in tests.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to `size` bytes into `buffer` and returns how many; 0 means the end of the source.
  // A failing read throws RunFailure (kReadFailed).
  virtual std::size_t read(char* buffer, std::size_t size) = 0;
  // How many bytes the source expects to hand out, or 0 when it cannot tell; a hint only.
  virtual std::size_t sizeHint() const { return 0; }
  // What tells this version of the source from another (a file's identity, size and time of its
  // last write), or nothing when the source cannot tell.
  virtual std::optional<SourceStamp> stamp() const { return std::nullopt; }
  // Makes the next read start at byte `offset`; false where the source cannot go back. A failing
  // seek throws RunFailure (kReadFailed).
  virtual bool seek(std::uint64_t /*offset*/) { return false; }
  // Makes the next read start at the source's start again, its stamp and size hint those of the
  // source as it is now: a file is read again as it was opened, never looked up by its name
  // again. False where the source cannot go back. Throws RunFailure (kReadFailed) as finish does,
  // and where the rewind fails.
  virtual bool rewind() {
    finish();
    return seek(0);
  }
  // Where the source's bytes lie in memory already, as a mapped file's do: points `bytes` at the
  // next of them, valid until the next call of any kind, and returns how many, 0 at the end;
  // they are what read would have copied. Nothing where the source cannot hand out bytes in
  // place (from then on, read gives the rest). A failing view, or bytes handed out that proved
  // not to be the source's, throws RunFailure (kReadFailed).
  virtual std::optional<std::size_t> view(const char*& /*bytes*/) { return std::nullopt; }
  // The whole source where it lies in memory at once (a file mapped whole), for readers that take
  // it apart; nothing where it does not. The bytes stay until finish.
  virtual std::optional<std::string_view> viewWhole() { return std::nullopt; }
  // Says that bytes [from, from + size) of what viewWhole gave are read no more for now: their
  // memory may be given back. Safe to call from any thread.
  virtual void giveBack(std::size_t /*from*/, std::size_t /*size*/) {}
  // Says that no more bytes will be asked for. Throws RunFailure (kReadFailed) where bytes that
  // view handed out proved not to be the source's (a mapped file cut short under the reader).
  virtual void finish() {}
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

}  // namespace gagwit

#endif  // GAGWIT_BASE_BYTE_IO_H_
