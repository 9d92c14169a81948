#include "text/foreign_lines.h"

#include <algorithm>
#include <array>
#include <bit>
#include <utility>

#include "text/acting_codes.h"
#include "text/foreign_bytes.h"
#include "text/text_lines.h"

namespace gagwit {
namespace {

constexpr std::size_t kBufferSize = std::size_t{256} << 10;
constexpr std::string_view kMark = "\xef\xbb\xbf";

// What a byte is to the reader: the end of a line or of the text, or a byte a line is noted for.
enum : unsigned char { kEnds = 1, kControl = 2, kHigh = 4, kCode = 8 };

constexpr auto kByteClasses = [] {
  std::array<unsigned char, 256> classes{};
  for (int byte = 0; byte < 0x20; ++byte) classes[byte] = kControl;
  classes['\t'] = classes['\x1b'] = 0;
  classes['\n'] = classes['\r'] = classes[static_cast<unsigned char>(kCtrlZ)] = kEnds;
  classes[0x7f] = kControl;
  for (int byte = 0x80; byte < 0x100; ++byte) classes[byte] = kHigh;
  for (char lead : kCodeLeads) classes[static_cast<unsigned char>(lead)] |= kCode;
  return classes;
}();

}  // namespace

ForeignLineReader::ForeignLineReader(ByteSource& source) : source_(source), buffer_(kBufferSize) {}

bool ForeignLineReader::fill() {
  if (ended_) return false;
  position_ = 0;
  filled_ = source_.read(buffer_.data(), buffer_.size());
  if (filled_ == 0) ended_ = true;
  return filled_ > 0;
}

// Ends the text at the Ctrl-Z at position_, on line `line`, noting it where bytes follow it.
void ForeignLineReader::endAtCtrlZ(std::uint64_t line) {
  bool more = position_ + 1 < filled_ || fill();
  if (more) ctrlZLine_ = line;
  ended_ = true;
  position_ = filled_ = 0;
}

void ForeignLineReader::take(const char* bytes, std::size_t count) {
  std::size_t room = kLongestForeignLine - std::min(line_.size(), kLongestForeignLine);
  if (count > room) cut_ = true;
  line_.append(bytes, std::min(count, room));
}

// Finds the end of the line from position_, noting what its bytes are; returns where it is, or
// filled_ where the buffer ends first. A Ctrl-Z that ends nothing is a control byte of the line.
std::size_t ForeignLineReader::findEnd() {
  for (std::size_t at = position_;; ++at) {
    at = findEndFrom(at);
    if (at == filled_ || buffer_[at] != kCtrlZ || ctrlZEnds_) return at;
    control_ = true;
  }
}

// findEnd's search, from `at`: the first byte that may end the line.
std::size_t ForeignLineReader::findEndFrom(std::size_t at) {
  const char* bytes = buffer_.data();
  unsigned seen = 0;
  // Sixteen bytes at a time: most lines hold none of the bytes noted.
  for (; at + 16 <= filled_; at += 16) {
    ForeignMasks masks = foreignMasks(bytes + at);
    if (masks.ends != 0) {
      std::uint64_t before = (masks.ends & (0 - masks.ends)) - 1;
      seen |= ((masks.high & before) != 0 ? kHigh : 0) |
              ((masks.control & before) != 0 ? kControl : 0) |
              ((masks.codes & before) != 0 ? kCode : 0);
      at += static_cast<std::size_t>(std::countr_zero(masks.ends));
      break;
    }
    seen |= (masks.high != 0 ? kHigh : 0) | (masks.control != 0 ? kControl : 0) |
            (masks.codes != 0 ? kCode : 0);
  }
  for (; at < filled_; ++at) {
    unsigned char kind = kByteClasses[static_cast<unsigned char>(bytes[at])];
    if (kind == kEnds) break;
    seen |= kind;
  }
  high_ = high_ || (seen & kHigh) != 0;
  control_ = control_ || (seen & kControl) != 0;
  codes_ = codes_ || (seen & kCode) != 0;
  return at;
}

bool ForeignLineReader::nextLine(std::string_view& line) {
  line_.clear();
  cut_ = high_ = control_ = codes_ = false;
  bool any = false;   // whether a line was started: a byte, or its end
  bool whole = true;  // whether the line lies whole in the buffer, from `start` to `stop`
  std::size_t start = position_;
  std::size_t stop = position_;
  for (;;) {
    if (position_ == filled_ && !fill()) break;
    if (std::exchange(afterCr_, false)) {
      if (buffer_[position_] == '\n') ++position_;
      continue;
    }
    if (whole) start = position_;
    stop = findEnd();
    if (stop == filled_ || buffer_[stop] == kCtrlZ) {
      // The line is gathered in line_: it goes on in the next fill of the buffer, or the
      // buffer is filled again after the Ctrl-Z that ends the text.
      take(buffer_.data() + position_, stop - position_);
      any = any || stop != position_;
      whole = false;
      position_ = stop;
      if (stop == filled_) continue;
      endAtCtrlZ(lineNumber_ + 1);
      break;
    }
    if (!whole) take(buffer_.data() + position_, stop - position_);
    any = true;
    position_ = stop + 1;
    afterCr_ = buffer_[stop] == '\r';
    break;
  }
  if (!any) return false;
  ++lineNumber_;
  if (whole) {
    cut_ = stop - start > kLongestForeignLine;
    line = std::string_view(buffer_.data() + start, std::min(stop - start, kLongestForeignLine));
  } else {
    line = line_;
  }
  if (lineNumber_ == 1 && line.starts_with(kMark)) {
    mark_ = true;
    line.remove_prefix(kMark.size());
  }
  codes_ = codes_ || startsWithCommand(line);
  return true;
}

}  // namespace gagwit
