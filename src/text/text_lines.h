#ifndef GAGWIT_TEXT_TEXT_LINES_H_
#define GAGWIT_TEXT_TEXT_LINES_H_

// Lines as DOS-era text files hold them: CR LF line ends, a Ctrl-Z that ends the file.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/byte_io.h"
#include "os/system.h"
#include "text/input_file.h"

namespace gagwit {

// The byte that ends a text file wherever it stands; nothing after it is read.
inline constexpr char kCtrlZ = '\x1a';

// What ends each line a writer writes, and each line of a reader's block.
inline constexpr std::string_view kLineEnd = "\r\n";

// The longest line a reader holds; a line of one byte more is a read failure.
inline constexpr std::size_t kLongestLine = 32766;

// What a reader found when it went for the next line.
enum class LineRead {
  kLine,       // a line
  kEndOfFile,  // no byte left
  kTooLong,    // a line too long to hold; skipRestOfLine reads on after it
};

// Reads lines from a source. A line ends at a CR, which is not part of it, and an LF right after
// that CR is dropped too. NUL bytes are dropped as they are read; any other LF stays in the line,
// and so does a CR that follows such an LF. The file ends at its physical end or at its first
// Ctrl-Z, whichever comes first; nothing after a Ctrl-Z is read.
class TextLineReader {
 public:
  TextLineReader(std::unique_ptr<ByteSource> source, std::string name);

  // Opens the file `name` (as found by resolveName) from its start. Throws RunFailure
  // (kOpenFailed) as openInput does.
  static TextLineReader open(System& system, const std::string& name,
                             InputKind kind = InputKind::kAnyFile);

  // Reads the next line into `line`, valid until the next call of any kind, and says what it
  // found. A failing read throws RunFailure (kReadFailed).
  LineRead nextLine(std::string_view& line);

  // Hands out in `block` the lines from here on that need no careful reading, as they lie in the
  // buffer: whole lines, each followed by CR LF, none holding NUL, Ctrl-Z, CR or LF, none too
  // long; valid until the next call of any kind. False, handing out none, where the next line is
  // not such a line or does not lie whole in the buffer: nextLine reads it. A failing read throws
  // RunFailure (kReadFailed).
  bool nextLineBlock(std::string_view& block);

  // The next line, for a reader that needs one: where nextLine finds none, this throws as
  // failNoLine does.
  std::string_view readLine();

  // Throws the RunFailure of a read that found `read` where a line was needed: kEndOfFile, or
  // kLineTooLong for kTooLong.
  // REQUIRES: read != LineRead::kLine
  [[noreturn]] void failNoLine(LineRead read) const;

  // Reads lines without handing them out, adding one to `found` for each line equal to `text`,
  // and returns kLine right after the line that brings `found` to `most`; kEndOfFile or kTooLong
  // where nextLine would, with the lines found so far in `found`. Lines are recognised where they
  // lie, not copied.
  LineRead skipLines(std::string_view text, std::uint64_t& found, std::uint64_t most);

  // Where the line that last brought skipLines' count up starts, as a byte offset from the start
  // of the source: reading from there gives that line again.
  std::uint64_t lastFoundStart() const { return lastFoundStart_; }

  // Goes to byte `offset` of the source, which must be where a line starts (as lastFoundStart
  // gives it), and reads on from there; false when the source cannot go back.
  bool seek(std::uint64_t offset);

  // What tells this version of the file from another, as ByteSource::stamp says.
  std::optional<SourceStamp> stamp() const { return source_ ? source_->stamp() : std::nullopt; }

  // After nextLine found kTooLong, reads the rest of that line and drops it, so that the next
  // nextLine gives the line after it.
  void skipRestOfLine();

  // From now on a line that takes more than `most` bytes of the source, dropped NUL bytes
  // included, is too long (kTooLong), however few it keeps: endless NUL bytes end too.
  void limitLineBytes(std::uint64_t most) { mostLineBytes_ = most; }

  // Releases the file; every later read meets the end of the file. Throws RunFailure
  // (kReadFailed) where lines handed out proved not to be the file's, as ByteSource::finish says.
  void close();

  // Reads the same source again from its start, as restart would with it: the file read is the
  // one opened, whatever has been put in its name's place since. False where the source cannot
  // go back (it is then released). Throws RunFailure (kReadFailed) as close does.
  bool rewind();

  // Reads `source` from its start in place of the reader's source, as a new reader of the same
  // name would, in the memory this one has read into: a file read a second time touches no
  // fresh pages.
  void restart(std::unique_ptr<ByteSource> source);

  // The name the reader was opened with, for messages.
  const std::string& name() const { return name_; }

 private:
  struct AlignedDelete {
    void operator()(char* bytes) const;
  };
  using Buffer = std::unique_ptr<char[], AlignedDelete>;
  // A reader that reads into `buffer`, of `bufferSize` bytes, or into one it makes where that is
  // null.
  TextLineReader(std::unique_ptr<ByteSource> source, std::string name, Buffer buffer,
                 std::size_t bufferSize);

  std::size_t refill();
  bool atEnd();
  void takePendingLf();
  bool append(const char* bytes, std::size_t count);
  bool lastIsLf() const;
  bool readRestOfLine();

  std::unique_ptr<ByteSource> source_;
  std::string name_;
  std::size_t bufferSize_;
  // Page-aligned, which makes the kernel's copy into it much faster, and not cleared, so that
  // pages a small file never fills stay untouched.
  Buffer buffer_;
  const char* bytes_ = nullptr;    // the bytes at hand: the buffer's, or the source's own
  bool viewing_ = true;            // the source may hand out its bytes where they lie
  std::uint64_t bufferStart_ = 0;  // the offset in the source of buffer_[0]
  std::uint64_t readBytes_ = 0;    // the bytes read from the source
  std::uint64_t lastFoundStart_ = 0;
  std::uint64_t mostLineBytes_ = UINT64_MAX;
  std::uint64_t lineStart_ = 0;  // the offset in the source where the line being read starts
  bool overLimit_ = false;       // the line being read took more than mostLineBytes_
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  bool ended_ = false;
  bool pendingLf_ = false;  // the last line ended at a CR: an LF right after it belongs to it
  std::string line_;
  bool cutting_ = false;  // skipping the rest of a line too long: bytes are dropped
  char cutLast_ = '\0';   // the last byte dropped
};

// Writes lines, each followed by CR LF, the last one included; no Ctrl-Z, no byte-order mark.
class TextLineWriter {
 public:
  explicit TextLineWriter(std::unique_ptr<ByteSink> sink);

  // Writes `text` and CR LF. A write that fails throws RunFailure (kWriteFailed), at once or at a
  // later call of writeLine or close.
  void writeLine(std::string_view text);

  // Writes whatever is still held and closes the sink; throws RunFailure (kWriteFailed). No line
  // may be written afterwards.
  void close();

 private:
  void flush();

  std::unique_ptr<ByteSink> sink_;
  std::string pending_;
};

}  // namespace gagwit

#endif  // GAGWIT_TEXT_TEXT_LINES_H_
