// JokeImport::addCollection: a collection of ours taken as it stands, for the texts' jokes to
// follow.

#include <string>
#include <string_view>
#include <vector>

#include "jokes/collection_survey.h"
#include "jokes/joke_import.h"
#include "jokes/joke_selection.h"
#include "text/text_lines.h"

namespace gagwit {
namespace {

constexpr std::size_t kReadSize = std::size_t{256} << 10;

// The lines of a collection as gagwit reads them, each with its own end as the file has it: a
// CR, with the LF right after it.
class RawLines {
 public:
  explicit RawLines(ByteSource& source) : source_(source), buffer_(kReadSize) {}

  // Sets `line` to the next line, its end included; false at the end of the file or its Ctrl-Z.
  bool next(std::string& line) {
    line.clear();
    for (;;) {
      if (at_ == filled_ && !fill()) return !line.empty();
      char byte = buffer_[at_];
      if (byte == kCtrlZ) {
        ended_ = true;
        return !line.empty();
      }
      if (afterCr_) {
        afterCr_ = false;
        if (byte == '\n') line += byte, ++at_;
        return true;
      }
      line += byte;
      ++at_;
      afterCr_ = byte == '\r';
    }
  }

 private:
  bool fill() {
    if (ended_) return false;
    at_ = 0;
    filled_ = source_.read(buffer_.data(), buffer_.size());
    ended_ = filled_ == 0;
    return !ended_;
  }

  ByteSource& source_;
  std::vector<char> buffer_;
  std::size_t at_ = 0;
  std::size_t filled_ = 0;
  bool ended_ = false;
  bool afterCr_ = false;
};

// `line` without its end.
std::string_view withoutEnd(std::string_view line) {
  if (line.ends_with("\r\n")) line.remove_suffix(2);
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

}  // namespace

std::optional<std::uint64_t> JokeImport::addCollection(ByteSource& source) {
  RawLines lines(source);
  std::string held;  // the lines since the last *** line, as they stand
  std::string joke;  // and as an entry's lines, each followed by CR LF
  std::uint64_t count = 0;
  bool started = false;
  std::string line;
  while (lines.next(line)) {
    std::string_view text = withoutEnd(line);
    if (!isSeparator(text)) {
      held += line;
      joke.append(text).append(kLineEnd);
      ++count;
      continue;
    }
    if (started) {
      ++kept_;
      if (options_.unique) fingerprints_.insert(jokeFingerprint(joke, count));
    }
    write(held);
    write(line);
    // The texts' jokes start on a line of their own.
    if (text.size() == line.size()) write(kLineEnd);
    started = true;
    held.clear();
    joke.clear();
    count = 0;
  }
  if (!started) return std::nullopt;
  keptLinesDropped_ = count;
  continues_ = true;
  return kept_;
}

}  // namespace gagwit
