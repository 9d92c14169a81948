#include "jokes/collection_survey.h"

#include "base/byte_words.h"
#include "jokes/joke_selection.h"

namespace gagwit {
namespace {

// Whether `line` holds `byte`, and in `tab` whether it holds a tab: one pass over a line eight
// bytes at a time, where two searches of a short line cost more than the rest of its survey.
bool holds(std::string_view line, char byte, bool& tab) {
  std::uint64_t found = 0;
  std::uint64_t tabs = 0;
  std::size_t i = 0;
  for (; i + 8 <= line.size(); i += 8) {
    std::uint64_t word = loadWord(line.data() + i);
    found |= matchingBytes(word, static_cast<unsigned char>(byte));
    tabs |= matchingBytes(word, '\t');
  }
  bool held = found != 0;
  tab = tabs != 0;
  for (; i < line.size(); ++i) {
    held |= line[i] == byte;
    tab |= line[i] == '\t';
  }
  return held;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Where the first byte of `line` that is no space or tab stands, or its size. By hand: the
// library's search calls memchr for each byte, and most lines stop at their first.
std::size_t firstNotBlank(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && isBlank(line[i])) ++i;
  return i;
}

bool blank(std::string_view line) { return firstNotBlank(line) == line.size(); }

// Whether `line`, not a separator, looks like one: three or more asterisks and nothing else but
// spaces or tabs around them.
bool looksLikeSeparator(std::string_view line) {
  std::size_t start = firstNotBlank(line);
  if (start == line.size() || line[start] != '*') return false;
  std::size_t end = line.size();
  while (isBlank(line[end - 1])) --end;
  std::string_view stars = line.substr(start, end - start);
  return stars.size() >= 3 && stars.find_first_not_of('*') == std::string_view::npos;
}

}  // namespace

std::uint64_t screenColumns(std::string_view line) {
  if (line.find('\t') == std::string_view::npos) return line.size();
  std::uint64_t columns = 0;
  for (char c : line) columns = c == '\t' ? (columns / 8 + 1) * 8 : columns + 1;
  return columns;
}

void CollectionSurvey::addLine(std::string_view line) {
  ++lines_;
  bool wide = line.size() > kWidestLine;
  bool tab = false;
  if (holds(line, '\n', tab)) lfLines_.add(lines_);
  if (isSeparator(line)) {
    endJoke();
    ++separators_;
    textSinceSeparator_ = 0;
    return;
  }
  if (line == "%") percentLines_.add(lines_);
  if (looksLikeSeparator(line)) nearSeparators_.add(lines_);
  if (!blank(line)) ++(separators_ == 0 ? textBefore_ : textSinceSeparator_);
  ++jokeLines_;
  // A tab only widens a line: one of more bytes than columns allowed is wide whatever it holds.
  jokeWide_ = jokeWide_ || wide || (tab && screenColumns(line) > kWidestLine);
}

void CollectionSurvey::addLongLine() {
  ++lines_;
  if (longLine_ == 0) {
    longLine_ = lines_;
    reachable_ = separators_;
  }
  ++(separators_ == 0 ? textBefore_ : textSinceSeparator_);
  ++jokeLines_;
  jokeWide_ = true;
}

// Ends the joke that the separator about to be counted closes, if one is open.
void CollectionSurvey::endJoke() {
  if (separators_ > 0) {
    if (jokeLines_ > kTallestJoke) tallJokes_.add(separators_);
    if (jokeWide_) wideJokes_.add(separators_);
  }
  jokeLines_ = 0;
  jokeWide_ = false;
}

}  // namespace gagwit
