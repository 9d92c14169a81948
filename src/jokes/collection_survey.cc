#include "jokes/collection_survey.h"

#include <utility>

#include "jokes/joke_selection.h"

namespace gagwit {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Whether `line` holds only spaces and tabs. By hand: the library's search calls memchr for each
// byte, and most lines stop at their first.
bool blank(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && isBlank(line[i])) ++i;
  return i == line.size();
}

}  // namespace

void CollectionSurvey::addLine(std::string_view line) {
  if (surveyLine(line)) return;
  hash_.add(line);
  hash_.add(kLineEnd);
}

// Takes the next line, as addLine does, but for its bytes: those of a joke's lines are hashed by
// the caller. True where the line is a separator, which ended the joke before it.
bool CollectionSurvey::surveyLine(std::string_view line) {
  ++lines_;
  if (isSeparator(line)) {
    endJoke(hash_.finish());
    return true;
  }
  if (lines_ == 1 && line.starts_with(kByteOrderMark)) {
    startsWithMark_ = true;
    markHidesSeparator_ = isSeparator(line.substr(kByteOrderMark.size()));
  }
  LineBytes bytes = lineBytesOf(line);
  lineFindings_.take(line, lines_, bytes);
  if (blank(line)) ++jokeBlank_;
  jokeFindings_.take(line, bytes);
  if (separators_ > 0) codes_.take(line, separators_, lines_ - jokeFirstLine_);
  return false;
}

void CollectionSurvey::addLongLine() {
  ++lines_;
  if (longLine_ == 0) {
    longLine_ = lines_;
    reachable_ = separators_;
  }
  jokeFindings_.widen();
  // Its bytes are not seen: the joke is taken for one of its own.
  if (jokeLongLine_ == 0) jokeLongLine_ = lines_;
}

// Ends the joke that the separator just counted as line lines_ closes, if one is open, its lines
// hashing to `hash`, and counts the separator.
void CollectionSurvey::endJoke(std::uint64_t hash) {
  std::uint64_t jokeLines = lines_ - 1 - jokeFirstLine_;
  if (separators_ > 0) {
    std::uint64_t joke = separators_;
    jokeFindings_.endJoke(joke, jokeLines);
    codes_.endJoke();
    if (jokeLongLine_ != 0) {
      copies_.keepLongLine(jokeLongLine_, jokeLines, joke);
    } else {
      copies_.keep(hash ^ jokeLines, joke);
      if (longLine_ == 0) lookedFor_.take(hash ^ jokeLines, joke);
    }
  } else {
    textBefore_ = jokeLines - jokeBlank_;
    jokeFindings_.dropOpen();
  }
  ++separators_;
  jokeFirstLine_ = lines_;
  jokeBlank_ = 0;
  jokeLongLine_ = 0;
}

std::uint64_t CollectionSurvey::jokeText() const { return lines_ - jokeFirstLine_ - jokeBlank_; }

std::uint64_t jokeFingerprint(std::string_view lines, std::uint64_t count) {
  return JokeHash().finishWith(lines) ^ count;
}

void CollectionSurvey::finish(unsigned threads) {
  copies_.finish(threads);
  // Text after the last separator is no joke: its codes are never shown.
  codes_.finish(separators_);
}

}  // namespace gagwit
