#ifndef GAGWIT_JOKES_COLLECTION_SURVEY_H_
#define GAGWIT_JOKES_COLLECTION_SURVEY_H_

// What a look at every line of a joke collection finds that a run would not show: text outside
// the jokes, lines that look like separators but are not, jokes too tall or too wide for a
// caller's screen, and lines that keep a run from the jokes after them.

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "jokes/chunk_lines.h"
#include "jokes/joke_hash.h"
#include "text/acting_codes.h"
#include "text/text_lines.h"

namespace gagwit {

// The UTF-8 byte-order mark, which some editors put at the start of a file.
inline constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";

// How many of something there are, and the first few of their numbers.
struct Sample {
  static constexpr std::size_t kKept = 5;
  std::uint64_t count = 0;
  std::vector<std::uint64_t> first;

  void add(std::uint64_t number) {
    ++count;
    if (first.size() < kKept) first.push_back(number);
  }
  // Adds what `later` holds, the sample of what comes after, its numbers `shift` more.
  void append(const Sample& later, std::uint64_t shift) {
    for (std::uint64_t number : later.first) {
      if (first.size() < kKept) first.push_back(number + shift);
    }
    count += later.count;
  }
};

// A code of BBS software in a joke, where it stands and what it does.
struct FoundCode {
  std::uint64_t joke = 0;
  std::uint64_t line = 0;  // the line of the joke, from 1
  std::string text;        // the code as it stands, its first 40 bytes at most
  std::string_view board;
  std::string_view effect;
};

// What tells a joke's lines apart from every other joke's: the hash of `lines`, the joke's
// lines each followed by CR LF, with their `count`. The survey keeps this of every joke.
std::uint64_t jokeFingerprint(std::string_view lines, std::uint64_t count);

class CollectionSurvey {
 public:
  // Where a joke that was looked for stands in the collection: the first joke that a run can
  // come to with those lines, and the next one that has them too; 0 for none.
  struct Found {
    std::uint64_t joke = 0;
    std::uint64_t sameAs = 0;
  };

  // The most lines of a joke that one screen shows: the frame keeps 11 lines between "@CLS@" and
  // "@MORE@", the pause takes one, and a BBS keeps 24 of the 25 lines of the screen.
  static constexpr std::uint64_t kTallestJoke = 12;
  // The widest joke line that fits an 80-column screen without wrapping.
  static constexpr std::uint64_t kWidestLine = 79;
  // The most jokes kept for finding copies: a table of 16 MiB, and as much again while copies are
  // looked for in it.
  static constexpr std::size_t kMostJokesCompared = std::size_t{1} << 21;

  // A survey that looks for copies among the first `mostJokesCompared` jokes.
  explicit CollectionSurvey(std::size_t mostJokesCompared = kMostJokesCompared)
      : mostJokesCompared_(mostJokesCompared) {}

  // Takes every line that `reader` has left, on past lines too long for a run.
  void addLines(TextLineReader& reader);
  // Takes the next line of the collection.
  void addLine(std::string_view line);
  // Takes the next lines of the collection, as the line reader hands them out in a block: whole
  // lines, each followed by CR LF, none holding NUL, Ctrl-Z, CR or LF.
  void addLineBlock(std::string_view block);
  // Takes the next line, which was too long for the line reader: a run counts no further.
  void addLongLine();
  // Ends the survey: the copies of jokes are found.
  void finish();

  // A survey of a later part of the same collection, one that starts right after a separator
  // line, looking for what this one looks for.
  CollectionSurvey forPartAfterSeparator() const;
  // Takes what `part`, made by forPartAfterSeparator, found in the lines right after those this
  // survey has taken, as if this survey had taken them.
  // REQUIRES: the last line this survey took is a separator; neither survey finished.
  void append(const CollectionSurvey& part);
  // Looks, as the lines are taken, for the jokes of these fingerprints (see jokeFingerprint).
  // REQUIRES: before the first line is taken.
  void lookFor(std::vector<std::uint64_t> fingerprints);
  // Looks, as the lines are taken, for the codes that BBS software of `families` acts on.
  // REQUIRES: before the first line is taken.
  void lookForCodes(CodeFamilies families) { codeFamilies_ = families; }
  // The codes found in jokes: how many, and the first kCodesKept of them.
  static constexpr std::size_t kCodesKept = 10;
  std::uint64_t codeCount() const { return codeCount_; }
  const std::vector<FoundCode>& codes() const { return codes_; }
  // Where each joke looked for stands, in the order of lookFor.
  const std::vector<Found>& found() const { return found_; }

  std::uint64_t separators() const { return separators_; }
  // The separators that a run counts: those before the first line too long.
  std::uint64_t reachableSeparators() const { return longLine_ ? reachable_ : separators_; }
  // Lines of text (not blank) before the first separator and after the last.
  std::uint64_t textBefore() const { return separators_ == 0 ? jokeText() : textBefore_; }
  std::uint64_t textAfter() const { return separators_ == 0 ? 0 : jokeText(); }
  // Lines that look like separators but are not ("*** ", " ***", "****"), by line number.
  const Sample& nearSeparators() const { return nearSeparators_; }
  // Lines that hold an LF, as a file does whose lines end in LF only, by line number.
  const Sample& lfLines() const { return lfLines_; }
  // The first line too long to hold, by number; 0 when there is none.
  std::uint64_t longLine() const { return longLine_; }
  // Jokes taller than kTallestJoke and jokes with a line wider than kWidestLine, by joke number.
  const Sample& tallJokes() const { return tallJokes_; }
  const Sample& wideJokes() const { return wideJokes_; }
  // Jokes in text saved as UTF-8, which callers of a CP437 terminal see garbled, by joke number.
  const Sample& utf8Jokes() const { return utf8Jokes_; }
  // Jokes in text saved as Windows-1252, whose curly quotes callers see as letters (see
  // looksLikeWindowsQuotes), by joke number.
  const Sample& windowsQuoteJokes() const { return windowsQuoteJokes_; }
  // Jokes holding a control byte other than tab, LF and ESC, by joke number.
  const Sample& controlJokes() const { return controlJokes_; }
  // Jokes whose lines are those of an earlier joke, byte for byte, by joke number; after finish().
  const Sample& duplicateJokes() const { return duplicateJokes_; }
  // The last joke compared with those before it, where the table of jokes met its bound; 0 when
  // every joke was.
  std::uint64_t duplicatesComparedTo() const { return duplicatesComparedTo_; }
  // Whether the first line starts with a UTF-8 byte-order mark, and whether the mark makes a
  // separator of the first line one no more.
  bool startsWithMark() const { return startsWithMark_; }
  bool markHidesSeparator() const { return markHidesSeparator_; }

 private:
  bool surveyLine(std::string_view line);
  struct BlockPlace;
  void addChunk(std::string_view block, const ChunkLines& chunk, BlockPlace& place);
  void lookAtLineInBlock(std::string_view block, std::size_t start, std::size_t end,
                         BlockPlace& place);
  void endJoke(std::uint64_t hash);
  // The lines of text (not blank) since the last separator, or since the start.
  std::uint64_t jokeText() const;
  // Keeps the hash of the joke the separator just counted closes.
  void keepForComparing(std::uint64_t hash);
  // What is kept for a joke with a line too long, whose bytes were not all seen: its place.
  static std::uint64_t longLineHash(std::uint64_t longLine, std::uint64_t jokeLines);
  void findLookedFor(std::uint64_t fingerprint, std::uint64_t joke);
  void findCodes(std::string_view line);

  std::uint64_t lines_ = 0;
  std::uint64_t separators_ = 0;
  std::uint64_t reachable_ = 0;
  std::uint64_t longLine_ = 0;
  std::uint64_t textBefore_ = 0;
  // The lines before the current joke, and its blank lines: counts that a block may take ahead
  // and give back, which meet again at the end of each block.
  std::uint64_t jokeFirstLine_ = 0;
  std::uint64_t jokeBlank_ = 0;
  bool jokeWide_ = false;
  bool jokeUtf8_ = false;
  bool jokeWindowsQuotes_ = false;
  bool jokeControl_ = false;
  std::uint64_t jokeLongLine_ = 0;  // the first line too long in the joke, or 0
  JokeHash hash_;                   // of the joke's lines, each followed by CR LF
  bool startsWithMark_ = false;
  bool markHidesSeparator_ = false;
  std::uint64_t duplicatesComparedTo_ = 0;
  std::size_t mostJokesCompared_;
  std::vector<std::uint64_t> jokeHashes_;  // of jokes 1, 2, ... in turn
  // The jokes kept with a line too long, for a survey of the part before to move their lines on.
  struct LongLineJoke {
    std::size_t kept;  // its place in jokeHashes_
    std::uint64_t longLine;
    std::uint64_t jokeLines;
  };
  std::vector<LongLineJoke> longLineJokes_;
  std::vector<std::uint64_t> lookedFor_;
  CodeFamilies codeFamilies_ = 0;
  std::uint64_t codeCount_ = 0;
  std::uint64_t codesInJoke_ = 0;  // the codes found since the last separator
  std::vector<FoundCode> codes_;
  std::vector<Found> found_;
  Sample nearSeparators_;
  Sample lfLines_;
  Sample tallJokes_;
  Sample wideJokes_;
  Sample utf8Jokes_;
  Sample windowsQuoteJokes_;
  Sample controlJokes_;
  Sample duplicateJokes_;
};

// Whether `line`, not a separator, looks like one: three or more asterisks and nothing else but
// spaces or tabs around them.
bool looksLikeSeparator(std::string_view line);

// The columns `line` takes on the screen: a byte each, a tab up to the next multiple of 8.
std::uint64_t screenColumns(std::string_view line);

}  // namespace gagwit

#endif  // GAGWIT_JOKES_COLLECTION_SURVEY_H_
