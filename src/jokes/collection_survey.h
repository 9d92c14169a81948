#ifndef GAGWIT_JOKES_COLLECTION_SURVEY_H_
#define GAGWIT_JOKES_COLLECTION_SURVEY_H_

// What a look at every line of a joke collection finds that a run would not show: text outside
// the jokes, lines that look like separators but are not, jokes too tall or too wide for a
// caller's screen, and lines that keep a run from the jokes after them.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "jokes/chunk_lines.h"
#include "jokes/joke_hash.h"
#include "jokes/survey_findings.h"
#include "text/acting_codes.h"
#include "text/screen_size.h"
#include "text/text_lines.h"

namespace gagwit {

// The UTF-8 byte-order mark, which some editors put at the start of a file.
inline constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";

// What tells a joke's lines apart from every other joke's: the hash of `lines`, the joke's
// lines each followed by CR LF, with their `count`. The survey keeps this of every joke.
std::uint64_t jokeFingerprint(std::string_view lines, std::uint64_t count);

class CollectionSurvey {
 public:
  using Found = LookedForJokes::Found;

  // A survey that looks for copies among the first `mostJokesCompared` jokes.
  explicit CollectionSurvey(std::size_t mostJokesCompared = JokeCopies::kMostJokesCompared)
      : copies_(mostJokesCompared) {}

  // Takes every line that `reader` has left, on past lines too long for a run.
  void addLines(TextLineReader& reader);
  // Takes the next line of the collection.
  void addLine(std::string_view line);
  // Takes the next lines of the collection, as the line reader hands them out in a block: whole
  // lines, each followed by CR LF, none holding NUL, Ctrl-Z, CR or LF.
  void addLineBlock(std::string_view block);
  // Takes the next line, which was too long for the line reader: a run counts no further.
  void addLongLine();
  // Ends the survey: the copies of jokes are found, on up to `threads` threads at once.
  void finish(unsigned threads = 1);

  // A survey of a later part of the same collection, one that starts right after a separator
  // line, looking for what this one looks for.
  CollectionSurvey forPartAfterSeparator() const;
  // Takes what `part`, made by forPartAfterSeparator, found in the lines right after those this
  // survey has taken, as if this survey had taken them.
  // REQUIRES: the last line this survey took is a separator; neither survey finished.
  // The part's kept hashes are taken over, not copied.
  void append(CollectionSurvey&& part);
  // Looks, as the lines are taken, for the jokes of these fingerprints (see jokeFingerprint).
  // REQUIRES: before the first line is taken.
  void lookFor(std::vector<std::uint64_t> fingerprints) {
    lookedFor_ = LookedForJokes(std::move(fingerprints));
  }
  // Looks, as the lines are taken, for the codes that BBS software of `families` acts on.
  // REQUIRES: before the first line is taken.
  void lookForCodes(CodeFamilies families) { codes_ = CodeFindings(families); }

  // What the survey found, by kind: lines, jokes, copies (after finish()), codes in jokes, and
  // where each joke looked for stands, in the order of lookFor.
  const LineFindings& lineFindings() const { return lineFindings_; }
  const JokeFindings& jokeFindings() const { return jokeFindings_; }
  const JokeCopies& copies() const { return copies_; }
  const CodeFindings& codes() const { return codes_; }
  const std::vector<Found>& found() const { return lookedFor_.found(); }

  std::uint64_t separators() const { return separators_; }
  // The separators that a run counts: those before the first line too long.
  std::uint64_t reachableSeparators() const { return longLine_ ? reachable_ : separators_; }
  // Lines of text (not blank) before the first separator and after the last.
  std::uint64_t textBefore() const { return separators_ == 0 ? jokeText() : textBefore_; }
  std::uint64_t textAfter() const { return separators_ == 0 ? 0 : jokeText(); }
  // The first line too long to hold, by number; 0 when there is none.
  std::uint64_t longLine() const { return longLine_; }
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
  void widenJoke(bool wide) {
    if (wide) jokeFindings_.widen();
  }

  std::uint64_t lines_ = 0;
  std::uint64_t separators_ = 0;
  std::uint64_t reachable_ = 0;
  std::uint64_t longLine_ = 0;
  std::uint64_t textBefore_ = 0;
  // The lines before the current joke, and its blank lines: counts that a block may take ahead
  // and give back, which meet again at the end of each block.
  std::uint64_t jokeFirstLine_ = 0;
  std::uint64_t jokeBlank_ = 0;
  std::uint64_t jokeLongLine_ = 0;  // the first line too long in the joke, or 0
  JokeHash hash_;                   // of the joke's lines, each followed by CR LF
  bool startsWithMark_ = false;
  bool markHidesSeparator_ = false;
  LineFindings lineFindings_;
  JokeFindings jokeFindings_;
  JokeCopies copies_;
  LookedForJokes lookedFor_;
  CodeFindings codes_;
};

}  // namespace gagwit

#endif  // GAGWIT_JOKES_COLLECTION_SURVEY_H_
