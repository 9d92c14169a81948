#ifndef GAGWIT_JOKES_SURVEY_FINDINGS_H_
#define GAGWIT_JOKES_SURVEY_FINDINGS_H_

// What the survey of a collection finds, one kind of finding to a collector: each takes what the
// survey hands it line by line or joke by joke, and adds what a survey of the lines after those
// found (append), its numbers moved on by what came before.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/byte_chunk.h"
#include "base/byte_words.h"
#include "text/acting_codes.h"
#include "text/screen_size.h"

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
  // Adds what `later` holds, the sample of what comes after, its numbers `shift` more.
  void append(const Sample& later, std::uint64_t shift) {
    for (std::uint64_t number : later.first) {
      if (first.size() < kKept) first.push_back(number + shift);
    }
    count += later.count;
  }
};

// What a line holds that the survey looks at more closely.
struct LineBytes {
  bool lf = false;       // an LF
  bool tab = false;      // a tab
  bool high = false;     // a byte of 128 or above
  bool control = false;  // a byte below 32, or DEL
};

// The flags of the survey in words of a line, as masks, for lineBytesOf: not zero exactly when a
// byte is one. They only gather, so a word may be looked at twice.
struct WordFlags {
  std::uint64_t lf = 0;
  std::uint64_t tab = 0;
  std::uint64_t high = 0;
  std::uint64_t control = 0;

  void add(std::uint64_t word, std::uint64_t kept = ~std::uint64_t{0}) {
    lf |= matchingBytes(word, '\n') & kept;
    tab |= matchingBytes(word, '\t') & kept;
    high |= highBytes(word) & kept;
    control |= (bytesBelow(word, 0x20) | matchingBytes(word, 0x7f)) & kept;
  }

  void addTo(LineBytes& bytes) const {
    bytes.lf = lf != 0;
    bytes.tab = tab != 0;
    bytes.high = high != 0;
    bytes.control = control != 0;
  }
};

// The bytes of `line` as LineBytes, in one pass.
inline LineBytes lineBytesOf(std::string_view line) {
  LineBytes bytes;
  // Most lines hold only printable ASCII, and then no flag is set.
  if (line.size() >= 16 && !holdsUnprintable(line)) return bytes;
  WordFlags flags;
  std::size_t i = 0;
  for (; i + 8 <= line.size(); i += 8) flags.add(loadWord(line.data() + i));
  if (i < line.size() && line.size() >= 8) {
    flags.add(loadWord(line.data() + line.size() - 8));
  } else {
    for (; i < line.size(); ++i) flags.add(static_cast<unsigned char>(line[i]), 0xff);
  }
  flags.addTo(bytes);
  return bytes;
}

// Whether `line`, not a separator, looks like one: three or more asterisks and nothing else but
// spaces or tabs around them.
inline bool looksLikeSeparator(std::string_view line) {
  std::size_t start = 0;
  while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
  if (start == line.size() || line[start] != '*') return false;
  std::size_t end = line.size();
  while (line[end - 1] == ' ' || line[end - 1] == '\t') --end;
  std::string_view stars = line.substr(start, end - start);
  return stars.size() >= 3 && stars.find_first_not_of('*') == std::string_view::npos;
}

// Lines that look like separators and lines that hold an LF, by line number.
struct LineFindings {
  Sample nearSeparators;  // "*** ", " ***", "****" (see looksLikeSeparator)
  Sample lfLines;         // as a file holds whose lines end in LF only

  // Takes line `number`, no separator, which holds `bytes`.
  void take(std::string_view line, std::uint64_t number, const LineBytes& bytes) {
    if (bytes.lf) lfLines.add(number);
    if (looksLikeSeparator(line)) nearSeparators.add(number);
  }
  // Adds what `later` found, `lines` lines after these.
  void append(const LineFindings& later, std::uint64_t lines);
};

// Jokes too tall or too wide for a screen, and jokes whose bytes callers see garbled or act on,
// by joke number.
class JokeFindings {
 public:
  const Sample& tall() const { return tall_; }                    // taller than kTallestJoke
  const Sample& wide() const { return wide_; }                    // a line wider than kWidestLine
  const Sample& utf8() const { return utf8_; }                    // text saved as UTF-8
  const Sample& windowsQuotes() const { return windowsQuotes_; }  // see looksLikeWindowsQuotes
  const Sample& control() const { return control_; }  // a control byte but tab, LF and ESC
  // Escape sequences (ESC), which the plain display file carries to callers without ANSI.
  const Sample& escapes() const { return escapes_; }

  // Takes a line of the joke that is open, which holds `bytes`.
  void take(std::string_view line, const LineBytes& bytes) {
    // A tab only widens a line: one of more bytes than columns allowed is wide whatever it holds.
    openWide_ =
        openWide_ || line.size() > kWidestLine || (bytes.tab && screenColumns(line) > kWidestLine);
    if (bytes.high || bytes.control) takeOddBytes(line, bytes);
  }
  // Marks the open joke wide: a line too long to hold, or one the chunks found wide.
  void widen() { openWide_ = true; }
  // Ends the open joke, joke `joke` of `lines` lines.
  void endJoke(std::uint64_t joke, std::uint64_t lines);
  // Forgets the open joke, text before the first separator.
  void dropOpen() {
    openWide_ = openUtf8_ = openWindowsQuotes_ = openControl_ = openEscapes_ = false;
  }
  // Adds what `later` found, `jokes` jokes after these; the open joke is later's.
  void append(const JokeFindings& later, std::uint64_t jokes);

 private:
  void takeOddBytes(std::string_view line, const LineBytes& bytes);

  Sample tall_;
  Sample wide_;
  Sample utf8_;
  Sample windowsQuotes_;
  Sample control_;
  Sample escapes_;
  bool openWide_ = false;
  bool openUtf8_ = false;
  bool openWindowsQuotes_ = false;
  bool openControl_ = false;
  bool openEscapes_ = false;
};

// The jokes whose lines are those of an earlier joke, byte for byte, by joke number: each joke's
// hash is kept, up to a bound, and the copies found as the survey ends.
class JokeCopies {
 public:
  // The most jokes kept for finding copies: a table of 16 MiB, and as much again while copies are
  // looked for in it.
  static constexpr std::size_t kMostJokesCompared = std::size_t{1} << 21;

  explicit JokeCopies(std::size_t mostCompared = kMostJokesCompared) : most_(mostCompared) {}

  // Keeps the hash of joke `joke`, the next.
  void keep(std::uint64_t hash, std::uint64_t joke);
  // Keeps joke `joke`, the next, whose line `longLine` was too long for its bytes to be seen: a
  // joke of its own, told by its place.
  void keepLongLine(std::uint64_t longLine, std::uint64_t jokeLines, std::uint64_t joke);
  // Finds the copies among the jokes kept, on up to `threads` threads at once.
  void finish(unsigned threads = 1);
  // Adds what `later` kept, `lines` lines after these: its hashes are taken over as they are.
  void append(JokeCopies&& later, std::uint64_t lines);

  // A survey of the same bound.
  JokeCopies sameBound() const { return JokeCopies(most_); }
  // The copies, after finish().
  const Sample& copies() const { return copies_; }
  // The last joke compared with those before it, where the table met its bound; 0 when every
  // joke was.
  std::uint64_t comparedTo() const { return comparedTo_; }

 private:
  static std::uint64_t longLineHash(std::uint64_t longLine, std::uint64_t jokeLines);
  std::uint64_t& hashAt(std::size_t place);

  std::size_t most_;
  // The hashes of jokes 1, 2, ... in turn, in the pieces that surveys of parts kept, so that
  // joining them copies none.
  std::vector<std::vector<std::uint64_t>> hashes_;
  std::size_t kept_ = 0;  // the hashes in all the pieces
  // The jokes kept with a line too long, for append to move their lines on.
  struct LongLineJoke {
    std::size_t kept;  // its place among the hashes
    std::uint64_t longLine;
    std::uint64_t jokeLines;
  };
  std::vector<LongLineJoke> longLineJokes_;
  std::uint64_t comparedTo_ = 0;
  Sample copies_;
};

// Where the jokes of some fingerprints (see jokeFingerprint) stand: those that display files show.
class LookedForJokes {
 public:
  // Where a joke that was looked for stands in the collection: the first joke that a run can
  // come to with those lines, and the next one that has them too; 0 for none.
  struct Found {
    std::uint64_t joke = 0;
    std::uint64_t sameAs = 0;
  };

  explicit LookedForJokes(std::vector<std::uint64_t> fingerprints = {});

  // Takes joke `joke`, of that fingerprint.
  void take(std::uint64_t fingerprint, std::uint64_t joke);
  // Adds what `later` found, `jokes` jokes after these.
  void append(const LookedForJokes& later, std::uint64_t jokes);

  // The same fingerprints, none found yet.
  LookedForJokes sameFingerprints() const { return LookedForJokes(fingerprints_); }
  // Where each stands, in the order given.
  const std::vector<Found>& found() const { return found_; }

 private:
  void note(std::size_t which, std::uint64_t joke);

  std::vector<std::uint64_t> fingerprints_;
  std::vector<Found> found_;
};

// A code of BBS software in a joke, where it stands and what it does.
struct FoundCode {
  std::uint64_t joke = 0;
  std::uint64_t line = 0;  // the line of the joke, from 1
  std::string text;        // the code as it stands, its first 40 bytes at most
  std::string_view board;
  std::string_view effect;
  bool afterLf = false;  // a line command after an LF of the line (see ActingCode)
};

// The codes of BBS software in jokes: how many, and the first kKept of them.
class CodeFindings {
 public:
  static constexpr std::size_t kKept = 10;

  explicit CodeFindings(CodeFamilies families = 0) : families_(families) {}

  // Takes line `line` of joke `joke`, whose codes are looked for where the survey looks for any.
  void take(std::string_view text, std::uint64_t joke, std::uint64_t line) {
    if (families_ != 0 && mayHoldActingCode(text)) takeCodes(text, joke, line);
  }
  // Ends the open joke: its codes are shown.
  void endJoke() { inOpenJoke_ = 0; }
  // Ends the survey: the text after the last separator, joke `open`, is no joke, and its codes are
  // never shown.
  void finish(std::uint64_t open);
  // Adds what `later` found, `jokes` jokes after these; the open joke is later's.
  void append(const CodeFindings& later, std::uint64_t jokes);

  // The same families, none found yet.
  CodeFindings sameFamilies() const { return CodeFindings(families_); }
  std::uint64_t count() const { return count_; }
  const std::vector<FoundCode>& codes() const { return codes_; }

 private:
  void takeCodes(std::string_view text, std::uint64_t joke, std::uint64_t line);

  CodeFamilies families_;
  std::uint64_t count_ = 0;
  std::uint64_t inOpenJoke_ = 0;  // the codes found since the last separator
  std::vector<FoundCode> codes_;
};

// The calls a survey makes for each joke, here to be inlined into it.

inline void JokeFindings::endJoke(std::uint64_t joke, std::uint64_t lines) {
  if (lines > kTallestJoke) tall_.add(joke);
  if (openWide_) wide_.add(joke);
  if (openUtf8_) utf8_.add(joke);
  if (openWindowsQuotes_) windowsQuotes_.add(joke);
  if (openControl_) control_.add(joke);
  if (openEscapes_) escapes_.add(joke);
  dropOpen();
}

inline void JokeCopies::keep(std::uint64_t hash, std::uint64_t joke) {
  // Room for all at once: pages the jokes never fill are never touched, and the table is never
  // copied as it grows.
  if (hashes_.empty()) hashes_.emplace_back().reserve(most_);
  if (kept_ < most_) {
    hashes_.back().push_back(hash);
    ++kept_;
  } else if (comparedTo_ == 0) {
    comparedTo_ = joke - 1;
  }
}

inline void LookedForJokes::note(std::size_t which, std::uint64_t joke) {
  Found& found = found_[which];
  if (found.joke == 0) {
    found.joke = joke;
  } else if (found.sameAs == 0) {
    found.sameAs = joke;
  }
}

inline void LookedForJokes::take(std::uint64_t fingerprint, std::uint64_t joke) {
  for (std::size_t i = 0; i < fingerprints_.size(); ++i) {
    if (fingerprints_[i] == fingerprint) note(i, joke);
  }
}

}  // namespace gagwit

#endif  // GAGWIT_JOKES_SURVEY_FINDINGS_H_
