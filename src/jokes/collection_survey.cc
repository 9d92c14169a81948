#include "jokes/collection_survey.h"

#include "jokes/joke_selection.h"

namespace gagwit {
namespace {

bool blank(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

// Whether `line`, not a separator, looks like one: three or more asterisks and nothing else but
// spaces or tabs around them.
bool looksLikeSeparator(std::string_view line) {
  std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos) return false;
  std::string_view stars = line.substr(start, line.find_last_not_of(" \t") - start + 1);
  return stars.size() >= 3 && stars.find_first_not_of('*') == std::string_view::npos;
}

}  // namespace

std::uint64_t screenColumns(std::string_view line) {
  std::uint64_t columns = 0;
  for (char c : line) columns = c == '\t' ? (columns / 8 + 1) * 8 : columns + 1;
  return columns;
}

void CollectionSurvey::addLine(std::string_view line) {
  ++lines_;
  if (line.find('\n') != std::string_view::npos) lfLines_.add(lines_);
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
  jokeWide_ = jokeWide_ || screenColumns(line) > kWidestLine;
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
