#include "check/check_shown_joke.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <span>
#include <vector>

#include "display/colour_table.h"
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

// The family whose frame `lines` hold: `family` where they hold its frame, else the first other
// that fits; none where no family's does.
std::optional<CodeFamily> frameFamily(const std::vector<std::string_view>& lines, bool colour,
                                      CodeFamily family) {
  if (framed(lines, colour, frameTokensOf(family))) return family;
  for (CodeFamily other : kCodeFamilies) {
    if (framed(lines, colour, frameTokensOf(other))) return other;
  }
  return std::nullopt;
}

// The SGR sequence that starts `line` ("ESC[1;33;40m"), or nothing where none does.
std::string_view leadingSgr(std::string_view line) {
  if (!line.starts_with("\x1b[")) return {};
  std::size_t end = line.find_first_not_of("0123456789;", 2);
  if (end == std::string_view::npos || line[end] != 'm') return {};
  return line.substr(0, end + 1);
}

// The colour code that starts `line`: `expected` where it starts with it, else the SGR sequence
// it starts with, or none.
std::string_view codeOf(std::string_view line, std::string_view expected) {
  return line.starts_with(expected) ? expected : leadingSgr(line);
}

// The colour code that starts every line of `lines`: `expected` where they all start with it,
// else the one the first starts with where they all start with that; nothing where neither.
std::optional<std::string_view> codeOfAll(std::span<const std::string_view> lines,
                                          std::string_view expected) {
  auto allStartWith = [&lines](std::string_view code) {
    return std::all_of(lines.begin(), lines.end(),
                       [code](std::string_view line) { return line.starts_with(code); });
  };
  if (allStartWith(expected)) return expected;
  std::string_view first = lines.empty() ? std::string_view() : leadingSgr(lines.front());
  if (!first.empty() && allStartWith(first)) return first;
  return std::nullopt;
}

}  // namespace

std::optional<ShownJoke> readShownJoke(System& system, const std::string& name, bool colour,
                                       const JokeConfig& config, CodeFamily family) {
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
  std::optional<CodeFamily> framedFor;
  if (lines) framedFor = frameFamily(*lines, colour, family);
  if (!framedFor) return shown;
  FrameTokens frame = frameTokensOf(*framedFor);
  std::size_t begin = linesBefore(frame);
  std::size_t end = lines->size() - linesAfter(frame, colour);
  // Each line of the colour file starts with the colour a run gave it (none for a colour name
  // that is no colour): the title's, and the jokes' on every joke line.
  std::string_view title = (*lines)[begin - 3];
  std::string_view titleCode = colour ? codeOf(title, colourCodeFor(config.titleColour)) : "";
  title.remove_prefix(titleCode.size());
  std::span<const std::string_view> jokeLines(lines->data() + begin, end - begin);
  std::optional<std::string_view> jokeCode = std::string_view();
  if (colour) jokeCode = codeOfAll(jokeLines, colourCodeFor(config.jokeColour));
  if (!jokeCode) return shown;
  std::string joke;
  for (std::string_view line : jokeLines)
    joke.append(line.substr(jokeCode->size())).append(kLineEnd);
  shown.bulletin = true;
  shown.fingerprint = jokeFingerprint(joke, end - begin);
  shown.otherColours = colour && (titleCode != colourCodeFor(config.titleColour) ||
                                  *jokeCode != colourCodeFor(config.jokeColour));
  shown.otherTitle = title != config.title;
  if (*framedFor != family) shown.otherFamily = framedFor;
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
  std::string differs;
  if (shown.otherColours) differs += "other colours";
  if (shown.otherTitle) differs += std::string(differs.empty() ? "" : " and ") + "another title";
  if (!differs.empty()) joke += ", with " + differs;
  if (shown.otherFamily) {
    joke += ", framed for --codes=" + std::string(codeFamilyName(*shown.otherFamily));
  }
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
