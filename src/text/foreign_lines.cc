#include "text/foreign_lines.h"

#include <algorithm>
#include <utility>

#include "text/text_lines.h"

namespace gagwit {
namespace {

constexpr std::size_t kBufferSize = std::size_t{256} << 10;
constexpr std::string_view kMark = "\xef\xbb\xbf";

bool endsText(char c) { return c == '\n' || c == '\r' || c == kCtrlZ; }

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

bool ForeignLineReader::nextLine(std::string_view& line) {
  line_.clear();
  cut_ = false;
  bool any = false;  // whether a line was started: a byte, or its end
  for (;;) {
    if (position_ == filled_ && !fill()) break;
    if (std::exchange(afterCr_, false)) {
      if (buffer_[position_] == '\n') ++position_;
      continue;
    }
    const char* start = buffer_.data() + position_;
    const char* end = buffer_.data() + filled_;
    const char* stop = std::find_if(start, end, endsText);
    take(start, static_cast<std::size_t>(stop - start));
    any = any || stop != start;
    position_ = static_cast<std::size_t>(stop - buffer_.data());
    if (position_ == filled_) continue;
    if (*stop == kCtrlZ) {
      endAtCtrlZ(lineNumber_ + 1);
      break;
    }
    ++position_;
    afterCr_ = *stop == '\r';
    any = true;
    break;
  }
  if (!any) return false;
  ++lineNumber_;
  line = line_;
  if (lineNumber_ == 1 && line.starts_with(kMark)) {
    mark_ = true;
    line.remove_prefix(kMark.size());
  }
  return true;
}

}  // namespace gagwit
