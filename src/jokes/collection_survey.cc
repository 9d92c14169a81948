#include "jokes/collection_survey.h"

#include <algorithm>
#include <utility>

#include "base/byte_chunk.h"
#include "base/byte_words.h"
#include "jokes/joke_selection.h"
#include "jokes/repeated_hashes.h"
#include "text/character_set.h"

namespace gagwit {
namespace {

// What a line holds that the survey looks at more closely.
struct LineBytes {
  bool lf = false;       // an LF
  bool tab = false;      // a tab
  bool high = false;     // a byte of 128 or above
  bool control = false;  // a byte below 32, or DEL
};

// The flags of the survey in words of a line, as masks: not zero exactly when a byte is one. They
// only gather, so a word may be looked at twice.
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

// What the survey looks at in `line`, in one pass over it where several searches of a short line
// cost more than the rest of its survey.
LineBytes bytesOf(std::string_view line) {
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

// Whether `line` holds a control byte that a caller's terminal may act on: any below 32 or DEL,
// but for the tab, the LF (which has a warning of its own) and the ESC of colour sequences.
bool holdsStrayControl(std::string_view line) {
  for (char c : line) {
    auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 || byte == 0x7f) && byte != '\t' && byte != '\n' && byte != 0x1b) return true;
  }
  return false;
}

// The length of the UTF-8 sequence of two to four bytes that starts `text`, or 0 where none does.
std::size_t utf8SequenceAt(std::string_view text) {
  auto at = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = at(0);
  std::size_t size = lead >= 0xc2 && lead <= 0xdf   ? 2
                     : lead >= 0xe0 && lead <= 0xef ? 3
                     : lead >= 0xf0 && lead <= 0xf4 ? 4
                                                    : 0;
  if (size == 0 || text.size() < size) return 0;
  // The second byte's range, narrower after leads that would give overlong forms, surrogates or
  // code points past U+10FFFF.
  unsigned char low = lead == 0xe0 ? 0xa0 : lead == 0xf0 ? 0x90 : 0x80;
  unsigned char high = lead == 0xed ? 0x9f : lead == 0xf4 ? 0x8f : 0xbf;
  if (at(1) < low || at(1) > high) return 0;
  for (std::size_t i = 2; i < size; ++i) {
    if (at(i) < 0x80 || at(i) > 0xbf) return 0;
  }
  return size;
}

// Whether every byte of 128 or above in `line` is part of a UTF-8 sequence, as in text saved as
// UTF-8; REQUIRES: the line holds one such byte at least.
bool isUtf8Text(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size()) {
    if (static_cast<unsigned char>(line[i]) < 0x80) {
      ++i;
      continue;
    }
    std::size_t size = utf8SequenceAt(line.substr(i));
    if (size == 0) return false;
    i += size;
  }
  return true;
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

}  // namespace

bool looksLikeSeparator(std::string_view line) {
  std::size_t start = firstNotBlank(line);
  if (start == line.size() || line[start] != '*') return false;
  std::size_t end = line.size();
  while (isBlank(line[end - 1])) --end;
  std::string_view stars = line.substr(start, end - start);
  return stars.size() >= 3 && stars.find_first_not_of('*') == std::string_view::npos;
}

std::uint64_t screenColumns(std::string_view line) {
  if (line.find('\t') == std::string_view::npos) return line.size();
  std::uint64_t columns = 0;
  for (char c : line) columns = c == '\t' ? (columns / 8 + 1) * 8 : columns + 1;
  return columns;
}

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
  LineBytes bytes = bytesOf(line);
  if (bytes.lf) lfLines_.add(lines_);
  if (looksLikeSeparator(line)) nearSeparators_.add(lines_);
  if (blank(line)) ++jokeBlank_;
  // A tab only widens a line: one of more bytes than columns allowed is wide whatever it holds.
  jokeWide_ =
      jokeWide_ || line.size() > kWidestLine || (bytes.tab && screenColumns(line) > kWidestLine);
  jokeUtf8_ = jokeUtf8_ || (bytes.high && isUtf8Text(line));
  jokeWindowsQuotes_ = jokeWindowsQuotes_ || (bytes.high && looksLikeWindowsQuotes(line));
  jokeControl_ = jokeControl_ || (bytes.control && holdsStrayControl(line));
  if (codeFamilies_ != 0 && separators_ > 0) findCodes(line);
  return false;
}

// Notes the codes of BBS software that `line`, a line of a joke, holds.
void CollectionSurvey::findCodes(std::string_view line) {
  if (!mayHoldActingCode(line)) return;
  for (const ActingCode& code : actingCodesIn(line, codeFamilies_)) {
    ++codeCount_;
    ++codesInJoke_;
    if (codes_.size() == kCodesKept) continue;
    codes_.push_back({separators_, lines_ - jokeFirstLine_,
                      std::string(line.substr(code.start, std::min<std::size_t>(code.size, 40))),
                      code.board, code.effect});
  }
}

void CollectionSurvey::addLongLine() {
  ++lines_;
  if (longLine_ == 0) {
    longLine_ = lines_;
    reachable_ = separators_;
  }
  jokeWide_ = true;
  // Its bytes are not seen: the joke is taken for one of its own.
  if (jokeLongLine_ == 0) jokeLongLine_ = lines_;
}

// Ends the joke that the separator just counted as line lines_ closes, if one is open, its lines
// hashing to `hash`, and counts the separator.
void CollectionSurvey::endJoke(std::uint64_t hash) {
  std::uint64_t jokeLines = lines_ - 1 - jokeFirstLine_;
  std::uint64_t text = jokeLines - jokeBlank_;
  if (separators_ > 0) {
    std::uint64_t joke = separators_;
    if (jokeLines > kTallestJoke) tallJokes_.add(joke);
    if (jokeWide_) wideJokes_.add(joke);
    if (jokeUtf8_) utf8Jokes_.add(joke);
    if (jokeWindowsQuotes_) windowsQuoteJokes_.add(joke);
    if (jokeControl_) controlJokes_.add(joke);
    if (jokeLongLine_ != 0) {
      if (jokeHashes_.size() < mostJokesCompared_) {
        longLineJokes_.push_back({jokeHashes_.size(), jokeLongLine_, jokeLines});
      }
      hash = longLineHash(jokeLongLine_, jokeLines);
    } else {
      hash ^= jokeLines;
    }
    keepForComparing(hash);
    if (longLine_ == 0) findLookedFor(hash, joke);
  } else {
    textBefore_ = text;
  }
  ++separators_;
  jokeFirstLine_ = lines_;
  jokeBlank_ = 0;
  jokeWide_ = false;
  jokeUtf8_ = false;
  jokeWindowsQuotes_ = false;
  codesInJoke_ = 0;
  jokeControl_ = false;
  jokeLongLine_ = 0;
}

std::uint64_t CollectionSurvey::jokeText() const { return lines_ - jokeFirstLine_ - jokeBlank_; }

void CollectionSurvey::lookFor(std::vector<std::uint64_t> fingerprints) {
  lookedFor_ = std::move(fingerprints);
  found_.assign(lookedFor_.size(), {});
}

void CollectionSurvey::findLookedFor(std::uint64_t fingerprint, std::uint64_t joke) {
  for (std::size_t i = 0; i < lookedFor_.size(); ++i) {
    if (lookedFor_[i] != fingerprint) continue;
    Found& found = found_[i];
    if (found.joke == 0) {
      found.joke = joke;
    } else if (found.sameAs == 0) {
      found.sameAs = joke;
    }
  }
}

std::uint64_t jokeFingerprint(std::string_view lines, std::uint64_t count) {
  return JokeHash().finishWith(lines) ^ count;
}

std::uint64_t CollectionSurvey::longLineHash(std::uint64_t longLine, std::uint64_t jokeLines) {
  // Not the joke's bytes, which were not all seen: a joke of its own, told by its line.
  return (longLine | std::uint64_t{1} << 63) ^ jokeLines;
}

void CollectionSurvey::keepForComparing(std::uint64_t hash) {
  // Room for all at once: pages the jokes never fill are never touched, and the table is never
  // copied as it grows.
  if (jokeHashes_.capacity() == 0) jokeHashes_.reserve(mostJokesCompared_);
  if (jokeHashes_.size() < mostJokesCompared_) {
    jokeHashes_.push_back(hash);
  } else if (duplicatesComparedTo_ == 0) {
    duplicatesComparedTo_ = separators_ - 1;
  }
}

void CollectionSurvey::finish() {
  std::vector<std::uint64_t> repeated = repeatedHashes(jokeHashes_);
  // In joke order, the first joke of each such hash is the one the others copy.
  std::vector<bool> seen(repeated.size());
  for (std::size_t i = 0; !repeated.empty() && i < jokeHashes_.size(); ++i) {
    auto found = std::lower_bound(repeated.begin(), repeated.end(), jokeHashes_[i]);
    if (found == repeated.end() || *found != jokeHashes_[i]) continue;
    auto place = static_cast<std::size_t>(found - repeated.begin());
    if (seen[place]) duplicateJokes_.add(i + 1);  // jokes are kept from the first, in order
    seen[place] = true;
  }
  jokeHashes_ = {};
  // Text after the last separator is no joke: its codes are never shown.
  codeCount_ -= codesInJoke_;
  std::erase_if(codes_, [this](const FoundCode& code) { return code.joke == separators_; });
}

}  // namespace gagwit
