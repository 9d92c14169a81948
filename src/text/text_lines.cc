#include "text/text_lines.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include "base/byte_chunk.h"
#include "base/byte_words.h"
#include "base/run_failure.h"
#include "text/line_scan.h"
#include "text/plain_lines.h"

namespace gagwit {
namespace {

// Large enough that a read costs little next to the copy it makes; 64 KiB and 1 MiB measured no
// faster on a page-cached 1 GiB collection, and 256 KiB still fits a core's second-level cache.
constexpr std::size_t kReadBufferSize = 1 << 18;
// A reader starts smaller, and takes kReadBufferSize once it has read kGrowAfter bytes: on a
// small collection the first touch of each fresh page of the buffer costs more than the reads
// that a smaller buffer adds.
constexpr std::size_t kFirstBufferSize = 1 << 15;
constexpr std::uint64_t kGrowAfter = 1 << 18;
constexpr std::size_t kWriteBufferSize = 1 << 16;
constexpr std::align_val_t kBufferAlignment{4096};

// The position of the first CR, NUL or Ctrl-Z in bytes[from, end), or `end`. Sixteen bytes at a
// time: a line holds several dozen bytes, and byte by byte this search was most of a read.
std::size_t findSpecial(const char* bytes, std::size_t from, std::size_t end) {
  return findAny(bytes, from, end, '\r', '\0', kCtrlZ);
}

// Room for a small file and the check for its end in one read; larger files in pieces.
std::size_t bufferSizeFor(std::size_t expected) {
  if (expected == 0 || expected >= kFirstBufferSize) return kFirstBufferSize;
  std::size_t pages = (expected + 1 + 4095) / 4096;
  return pages * 4096;
}

// The position of the first byte that is not NUL in bytes[from, end), or `end`: a file that is
// all NUL bytes, as a sparse file's holes are, is passed at the speed of memory.
std::size_t skipNul(const char* bytes, std::size_t from, std::size_t end) {
  for (; from + 8 <= end; from += 8) {
    std::uint64_t word = loadWord(bytes + from);
    if (word != 0 && std::endian::native == std::endian::little) {
      return from + static_cast<std::size_t>(std::countr_zero(word)) / 8;
    }
    if (word != 0) break;
  }
  while (from < end && bytes[from] == '\0') ++from;
  return from;
}

}  // namespace

TextLineReader::TextLineReader(std::unique_ptr<ByteSource> source, std::string name)
    : TextLineReader(std::move(source), std::move(name), nullptr, 0) {}

TextLineReader::TextLineReader(std::unique_ptr<ByteSource> source, std::string name, Buffer buffer,
                               std::size_t bufferSize)
    : source_(std::move(source)),
      name_(std::move(name)),
      bufferSize_(buffer ? bufferSize : bufferSizeFor(source_->sizeHint())),
      buffer_(buffer ? std::move(buffer) : Buffer(new (kBufferAlignment) char[bufferSize_])) {}

void TextLineReader::AlignedDelete::operator()(char* bytes) const {
  ::operator delete[](bytes, kBufferAlignment);
}

TextLineReader TextLineReader::open(System& system, const std::string& name, InputKind kind) {
  return TextLineReader(openInput(system, name, kind), name);
}

bool TextLineReader::seek(std::uint64_t offset) {
  if (!source_ || !source_->seek(offset)) return false;
  bufferStart_ = offset;
  position_ = 0;
  filled_ = 0;
  ended_ = false;
  pendingLf_ = false;
  return true;
}

void TextLineReader::restart(std::unique_ptr<ByteSource> source) {
  Buffer kept;
  if (bufferSizeFor(source->sizeHint()) <= bufferSize_) kept = std::move(buffer_);
  buffer_.reset();  // before a larger one is made
  *this = TextLineReader(std::move(source), std::move(name_), std::move(kept), bufferSize_);
}

bool TextLineReader::rewind() {
  std::unique_ptr<ByteSource> source = std::move(source_);
  ended_ = true;
  if (!source || !source->rewind()) return false;
  restart(std::move(source));
  return true;
}

void TextLineReader::close() {
  std::unique_ptr<ByteSource> source = std::move(source_);
  ended_ = true;
  if (source) source->finish();
}

// The source's next bytes, where they lie or read into the buffer, at bytes_; how many.
std::size_t TextLineReader::refill() {
  if (viewing_) {
    const char* bytes = nullptr;
    if (std::optional<std::size_t> count = source_->view(bytes)) {
      bytes_ = bytes;
      return *count;
    }
    viewing_ = false;
  }
  if (readBytes_ >= kGrowAfter && bufferSize_ < kReadBufferSize) {
    buffer_.reset();
    buffer_.reset(new (kBufferAlignment) char[kReadBufferSize]);
    bufferSize_ = kReadBufferSize;
  }
  bytes_ = buffer_.get();
  std::size_t count = source_->read(buffer_.get(), bufferSize_);
  readBytes_ += count;
  return count;
}

// Whether no byte is left, or the line has taken more bytes than it may (overLimit_). Skips NUL
// bytes, so that when it returns false the byte at position_ is neither NUL nor Ctrl-Z.
bool TextLineReader::atEnd() {
  for (;;) {
    if (ended_) return true;
    if (position_ == filled_) {
      bufferStart_ += filled_;
      position_ = 0;
      filled_ = refill();
      if (filled_ == 0) ended_ = true;
      continue;
    }
    char c = bytes_[position_];
    if (c == kCtrlZ) ended_ = true;
    if (c != '\0') return ended_;
    position_ = skipNul(bytes_, position_, filled_);
    overLimit_ = bufferStart_ + position_ - lineStart_ > mostLineBytes_;
    if (overLimit_) return true;
  }
}

// Adds `count` bytes to the line; false, adding none, when the line would grow too long.
bool TextLineReader::append(const char* bytes, std::size_t count) {
  if (count == 0) return true;
  if (cutting_) {
    cutLast_ = bytes[count - 1];
    return true;
  }
  if (line_.size() + count > kLongestLine) return false;
  line_.append(bytes, count);
  return true;
}

bool TextLineReader::lastIsLf() const {
  return cutting_ ? cutLast_ == '\n' : !line_.empty() && line_.back() == '\n';
}

void TextLineReader::takePendingLf() {
  if (pendingLf_ && !atEnd() && bytes_[position_] == '\n') ++position_;
  pendingLf_ = false;
}

std::string_view TextLineReader::readLine() {
  std::string_view line;
  if (LineRead read = nextLine(line); read != LineRead::kLine) failNoLine(read);
  return line;
}

void TextLineReader::failNoLine(LineRead read) const {
  bool tooLong = read == LineRead::kTooLong;
  throw RunFailure{tooLong ? RunFailure::Kind::kLineTooLong : RunFailure::Kind::kEndOfFile, name_};
}

LineRead TextLineReader::nextLine(std::string_view& line) {
  takePendingLf();
  lineStart_ = bufferStart_ + position_;
  if (atEnd()) return overLimit_ ? LineRead::kTooLong : LineRead::kEndOfFile;
  // Most lines lie whole in the buffer, with no byte the rules change: they are handed out where
  // they lie.
  std::size_t end = findSpecial(bytes_, position_, filled_);
  bool plain = end < filled_ && bytes_[end] == '\r' && end - position_ <= kLongestLine &&
               (end == position_ || bytes_[end - 1] != '\n');
  if (plain) {
    line = std::string_view(bytes_ + position_, end - position_);
    position_ = end + 1;
    pendingLf_ = true;
    return LineRead::kLine;
  }
  line_.clear();
  cutting_ = false;
  if (!readRestOfLine()) return LineRead::kTooLong;
  line = line_;
  return LineRead::kLine;
}

bool TextLineReader::nextLineBlock(std::string_view& block) {
  takePendingLf();
  lineStart_ = bufferStart_ + position_;
  if (position_ == filled_ && atEnd()) return false;
  std::size_t longest =
      static_cast<std::size_t>(std::min<std::uint64_t>(kLongestLine, mostLineBytes_));
  std::size_t end = plainLinesEnd(bytes_, position_, filled_, longest);
  if (end == position_) return false;
  block = std::string_view(bytes_ + position_, end - position_);
  position_ = end;
  return true;
}

void TextLineReader::skipRestOfLine() {
  cutting_ = true;
  cutLast_ = line_.empty() ? '\0' : line_.back();
  readRestOfLine();  // cutting: no line is too long
  cutting_ = false;
}

// Reads on to the end of the line; false, with position_ where the bytes that do not fit start,
// when the line is too long.
bool TextLineReader::readRestOfLine() {
  while (!atEnd()) {
    std::size_t runEnd = findSpecial(bytes_, position_, filled_);
    if (!append(bytes_ + position_, runEnd - position_)) return false;
    position_ = runEnd;
    if (position_ == filled_ || bytes_[position_] != '\r') continue;
    if (lastIsLf()) {
      if (!append("\r", 1)) return false;
      ++position_;
      continue;
    }
    ++position_;
    pendingLf_ = true;
    break;
  }
  return !overLimit_;
}

LineRead TextLineReader::skipLines(std::string_view text, std::uint64_t& found,
                                   std::uint64_t most) {
  while (found < most) {
    takePendingLf();
    LineScan scan = scanLines(bytes_, position_, filled_, text, most - found);
    found += scan.found;
    if (scan.resume != position_) {
      position_ = scan.resume;
      pendingLf_ = true;
      // Having found the most-th line, the scan ends right after it: the text and a CR.
      if (scan.found > 0 && found == most) {
        lastFoundStart_ = bufferStart_ + scan.resume - text.size() - 1;
      }
      continue;
    }
    std::uint64_t start = bufferStart_ + position_;
    std::string_view line;
    if (LineRead read = nextLine(line); read != LineRead::kLine) return read;
    if (line == text) {
      ++found;  // a line the scan leaves to the careful reading above
      lastFoundStart_ = start;
    }
  }
  return LineRead::kLine;
}

// Not reserved ahead: a bulletin is a few hundred bytes, and each fresh page of a reserve that the
// allocator writes its bookkeeping into costs a fault.
TextLineWriter::TextLineWriter(std::unique_ptr<ByteSink> sink) : sink_(std::move(sink)) {}

void TextLineWriter::writeLine(std::string_view text) {
  pending_.append(text).append("\r\n");
  if (pending_.size() >= kWriteBufferSize) flush();
}

void TextLineWriter::flush() {
  sink_->write(pending_);
  pending_.clear();
}

void TextLineWriter::close() {
  flush();
  sink_->close();
  sink_.reset();
}

}  // namespace gagwit
