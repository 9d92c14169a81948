#include "jokes/survey_findings.h"

#include <algorithm>
#include <utility>

#include "base/byte_chunk.h"
#include "base/byte_words.h"
#include "jokes/repeated_hashes.h"
#include "text/character_set.h"
#include "text/screen_size.h"

namespace gagwit {
namespace {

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

}  // namespace

void LineFindings::append(const LineFindings& later, std::uint64_t lines) {
  nearSeparators.append(later.nearSeparators, lines);
  lfLines.append(later.lfLines, lines);
}

void JokeFindings::takeOddBytes(std::string_view line, const LineBytes& bytes) {
  openUtf8_ = openUtf8_ || (bytes.high && isUtf8Text(line));
  openWindowsQuotes_ = openWindowsQuotes_ || (bytes.high && looksLikeWindowsQuotes(line));
  openControl_ = openControl_ || (bytes.control && holdsStrayControl(line));
}

void JokeFindings::append(const JokeFindings& later, std::uint64_t jokes) {
  tall_.append(later.tall_, jokes);
  wide_.append(later.wide_, jokes);
  utf8_.append(later.utf8_, jokes);
  windowsQuotes_.append(later.windowsQuotes_, jokes);
  control_.append(later.control_, jokes);
  openWide_ = later.openWide_;
  openUtf8_ = later.openUtf8_;
  openWindowsQuotes_ = later.openWindowsQuotes_;
  openControl_ = later.openControl_;
}

void JokeCopies::keepLongLine(std::uint64_t longLine, std::uint64_t jokeLines, std::uint64_t joke) {
  if (hashes_.size() < most_) longLineJokes_.push_back({hashes_.size(), longLine, jokeLines});
  keep(longLineHash(longLine, jokeLines), joke);
}

std::uint64_t JokeCopies::longLineHash(std::uint64_t longLine, std::uint64_t jokeLines) {
  // Not the joke's bytes, which were not all seen: a joke of its own, told by its line.
  return (longLine | std::uint64_t{1} << 63) ^ jokeLines;
}

void JokeCopies::finish() {
  std::vector<std::uint64_t> repeated = repeatedHashes(hashes_);
  // In joke order, the first joke of each such hash is the one the others copy.
  std::vector<bool> seen(repeated.size());
  for (std::size_t i = 0; !repeated.empty() && i < hashes_.size(); ++i) {
    auto found = std::lower_bound(repeated.begin(), repeated.end(), hashes_[i]);
    if (found == repeated.end() || *found != hashes_[i]) continue;
    auto place = static_cast<std::size_t>(found - repeated.begin());
    if (seen[place]) copies_.add(i + 1);  // jokes are kept from the first, in order
    seen[place] = true;
  }
  hashes_ = {};
}

void JokeCopies::append(const JokeCopies& later, std::uint64_t lines) {
  std::size_t room = most_ - hashes_.size();
  if (comparedTo_ == 0 && later.hashes_.size() > room) comparedTo_ = most_;
  auto kept =
      later.hashes_.begin() + static_cast<std::ptrdiff_t>(std::min(room, later.hashes_.size()));
  if (hashes_.capacity() == 0) hashes_.reserve(most_);
  std::size_t first = hashes_.size();
  hashes_.insert(hashes_.end(), later.hashes_.begin(), kept);
  for (const LongLineJoke& joke : later.longLineJokes_) {
    if (first + joke.kept >= hashes_.size()) break;
    longLineJokes_.push_back({first + joke.kept, lines + joke.longLine, joke.jokeLines});
    hashes_[first + joke.kept] = longLineHash(lines + joke.longLine, joke.jokeLines);
  }
}

LookedForJokes::LookedForJokes(std::vector<std::uint64_t> fingerprints)
    : fingerprints_(std::move(fingerprints)), found_(fingerprints_.size()) {}

void LookedForJokes::append(const LookedForJokes& later, std::uint64_t jokes) {
  for (std::size_t i = 0; i < found_.size(); ++i) {
    for (std::uint64_t joke : {later.found_[i].joke, later.found_[i].sameAs}) {
      if (joke != 0) note(i, jokes + joke);
    }
  }
}

void CodeFindings::takeCodes(std::string_view text, std::uint64_t joke, std::uint64_t line) {
  for (const ActingCode& code : actingCodesIn(text, families_)) {
    ++count_;
    ++inOpenJoke_;
    if (codes_.size() == kKept) continue;
    codes_.push_back({joke, line,
                      std::string(text.substr(code.start, std::min<std::size_t>(code.size, 40))),
                      code.board, code.effect, code.afterLf});
  }
}

void CodeFindings::finish(std::uint64_t open) {
  count_ -= inOpenJoke_;
  std::erase_if(codes_, [open](const FoundCode& code) { return code.joke == open; });
}

void CodeFindings::append(const CodeFindings& later, std::uint64_t jokes) {
  count_ += later.count_;
  for (const FoundCode& code : later.codes_) {
    if (codes_.size() == kKept) break;
    codes_.push_back(code);
    codes_.back().joke += jokes;
  }
  inOpenJoke_ = later.inOpenJoke_;
}

}  // namespace gagwit
