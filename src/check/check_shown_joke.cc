#include "check/check_shown_joke.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "text/text_lines.h"

namespace gagwit {
namespace {

// More than any bulletin a run writes from a collection of reasonable jokes: a larger file is
// taken for none.
constexpr std::size_t kLargestBulletin = std::size_t{16} << 20;

// The frame around the joke lines: the lines before them but for the clear line, and those
// after them but for the pause line and the colour file's reset line.
constexpr std::size_t kLinesBefore = 8;
constexpr std::size_t kLinesAfter = 3;

// The lines of `frame` around the joke lines of the plain or the colour file.
std::size_t linesBefore(FrameTokens frame) { return kLinesBefore + !frame.clear.empty(); }
std::size_t linesAfter(FrameTokens frame, bool colour) {
  return kLinesAfter + !frame.pause.empty() + colour;
}

// The whole content of `file`, up to kLargestBulletin bytes and one more; nothing where it cannot
// be read.
std::optional<std::string> contentOf(ReadableFile& file) {
  std::string content;
  std::vector<char> buffer(1 << 16);
  while (content.size() <= kLargestBulletin) {
    std::size_t count = 0;
    Error error =
        retryingInterrupted([&] { return file.read(buffer.data(), buffer.size(), count); });
    if (error != 0) return std::nullopt;
    if (count == 0) return content;
    content.append(buffer.data(), count);
  }
  return content;
}

// The lines of `content`, each ended by CR LF; nothing where it does not end with one.
std::optional<std::vector<std::string_view>> linesOf(std::string_view content) {
  std::vector<std::string_view> lines;
  while (!content.empty()) {
    std::size_t end = content.find(kLineEnd);
    if (end == std::string_view::npos) return std::nullopt;
    lines.push_back(content.substr(0, end));
    content.remove_prefix(end + kLineEnd.size());
  }
  return lines;
}

// Whether `lines` hold `frame` around their joke lines, in the plain or the colour file: the
// clear line, five space lines, the title, two space lines; then three space lines, the pause
// line and the reset line.
bool framed(const std::vector<std::string_view>& lines, bool colour, FrameTokens frame) {
  std::size_t before = linesBefore(frame);
  std::size_t after = linesAfter(frame, colour);
  if (lines.size() < before + after) return false;
  std::size_t first = before - kLinesBefore;  // the first space line
  if (first == 1 && lines[0] != frame.clear) return false;
  for (std::size_t i : {0, 1, 2, 3, 4, 6, 7}) {
    if (lines[first + i] != " ") return false;
  }
  std::size_t end = lines.size() - (colour ? 1 : 0);  // past the pause line, or the space lines
  if (colour && lines.back() != "\x1b[0m") return false;
  if (!frame.pause.empty() && lines[--end] != frame.pause) return false;
  for (std::size_t i = end - kLinesAfter; i < end; ++i) {
    if (lines[i] != " ") return false;
  }
  return true;
}

}  // namespace

std::optional<ShownJoke> readShownJoke(System& system, const std::string& name, bool colour,
                                       std::string_view jokeCode, FrameTokens frame) {
  std::unique_ptr<ReadableFile> file;
  if (retryingInterrupted([&] { return system.openForReading(name, file); }) != 0) return {};
  FileStatus status;
  if (file->status(status) != 0 || status.type != FileType::kRegular) return {};
  std::optional<std::string> content = contentOf(*file);
  if (!content) return {};
  ShownJoke shown;
  shown.written = status.modified;
  std::optional<std::vector<std::string_view>> lines;
  if (content->size() <= kLargestBulletin) lines = linesOf(*content);
  if (!lines || !framed(*lines, colour, frame)) return shown;
  std::size_t begin = linesBefore(frame);
  std::size_t end = lines->size() - linesAfter(frame, colour);
  std::string joke;
  for (std::size_t i = begin; i < end; ++i) {
    std::string_view line = (*lines)[i];
    if (colour && !line.starts_with(jokeCode)) return shown;
    joke.append(colour ? line.substr(jokeCode.size()) : line).append(kLineEnd);
  }
  shown.bulletin = true;
  shown.fingerprint = jokeFingerprint(joke, end - begin);
  return shown;
}

std::string shownJokeText(System& system, const ShownJoke& shown,
                          const CollectionSurvey::Found& found) {
  std::string written = "written " + localTimeText(system, shown.written);
  if (!shown.bulletin || found.joke == 0) {
    return ": shows none of the collection's jokes (an older collection, or edited by hand), " +
           written;
  }
  std::string joke = ": shows joke " + std::to_string(found.joke);
  if (found.sameAs != 0) joke += ", the same as joke " + std::to_string(found.sameAs);
  return joke + ", " + written;
}

std::string localTimeText(System& system, std::int64_t nanosecondsSince1970) {
  using namespace std::chrono;
  std::int64_t seconds = nanosecondsSince1970 / 1'000'000'000;
  if (nanosecondsSince1970 < 0 && nanosecondsSince1970 % 1'000'000'000 != 0) --seconds;
  sys_seconds local{std::chrono::seconds{seconds + system.utcOffsetSeconds(seconds)}};
  sys_days day = floor<days>(local);
  year_month_day date{day};
  hh_mm_ss time{local - day};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()));
  return text;
}

}  // namespace gagwit
