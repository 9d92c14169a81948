#ifndef GAGWIT_JOKES_COLLECTION_SURVEY_H_
#define GAGWIT_JOKES_COLLECTION_SURVEY_H_

// What a look at every line of a joke collection finds that a run would not show: text outside
// the jokes, lines that look like separators but are not, jokes too tall or too wide for a
// caller's screen, and lines that keep a run from the jokes after them.

#include <cstdint>
#include <string_view>
#include <vector>

namespace gagwit {

// How many of something there are, and the first few of their numbers.
struct Sample {
  static constexpr std::size_t kKept = 5;
  std::uint64_t count = 0;
  std::vector<std::uint64_t> first;

  void add(std::uint64_t number) {
    ++count;
    if (first.size() < kKept) first.push_back(number);
  }
};

class CollectionSurvey {
 public:
  // The most lines of a joke that one screen shows: the frame keeps 11 lines between "@CLS@" and
  // "@MORE@", the pause takes one, and a BBS keeps 24 of the 25 lines of the screen.
  static constexpr std::uint64_t kTallestJoke = 12;
  // The widest joke line that fits an 80-column screen without wrapping.
  static constexpr std::uint64_t kWidestLine = 79;

  // Takes the next line of the collection.
  void addLine(std::string_view line);
  // Takes the next line, which was too long for the line reader: a run counts no further.
  void addLongLine();

  std::uint64_t separators() const { return separators_; }
  // The separators that a run counts: those before the first line too long.
  std::uint64_t reachableSeparators() const { return longLine_ ? reachable_ : separators_; }
  // Lines of text (not blank) before the first separator and after the last.
  std::uint64_t textBefore() const { return textBefore_; }
  std::uint64_t textAfter() const { return textSinceSeparator_; }
  // Lines that look like separators but are not ("*** ", " ***", "****"), by line number.
  const Sample& nearSeparators() const { return nearSeparators_; }
  // Lines that are "%", the separators of another program's collections, by line number.
  const Sample& percentLines() const { return percentLines_; }
  // Lines that hold an LF, as a file does whose lines end in LF only, by line number.
  const Sample& lfLines() const { return lfLines_; }
  // The first line too long to hold, by number; 0 when there is none.
  std::uint64_t longLine() const { return longLine_; }
  // Jokes taller than kTallestJoke and jokes with a line wider than kWidestLine, by joke number.
  const Sample& tallJokes() const { return tallJokes_; }
  const Sample& wideJokes() const { return wideJokes_; }

 private:
  void endJoke();

  std::uint64_t lines_ = 0;
  std::uint64_t separators_ = 0;
  std::uint64_t reachable_ = 0;
  std::uint64_t longLine_ = 0;
  std::uint64_t textBefore_ = 0;
  std::uint64_t textSinceSeparator_ = 0;
  std::uint64_t jokeLines_ = 0;
  bool jokeWide_ = false;
  Sample nearSeparators_;
  Sample percentLines_;
  Sample lfLines_;
  Sample tallJokes_;
  Sample wideJokes_;
};

// The columns `line` takes on the screen: a byte each, a tab up to the next multiple of 8.
std::uint64_t screenColumns(std::string_view line);

}  // namespace gagwit

#endif  // GAGWIT_JOKES_COLLECTION_SURVEY_H_
