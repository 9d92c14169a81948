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
  openEscapes_ = openEscapes_ || (bytes.control && line.find('\x1b') != std::string_view::npos);
}

void JokeFindings::append(const JokeFindings& later, std::uint64_t jokes) {
  tall_.append(later.tall_, jokes);
  wide_.append(later.wide_, jokes);
  utf8_.append(later.utf8_, jokes);
  windowsQuotes_.append(later.windowsQuotes_, jokes);
  control_.append(later.control_, jokes);
  escapes_.append(later.escapes_, jokes);
  openWide_ = later.openWide_;
  openUtf8_ = later.openUtf8_;
  openWindowsQuotes_ = later.openWindowsQuotes_;
  openControl_ = later.openControl_;
  openEscapes_ = later.openEscapes_;
}

void JokeCopies::keepLongLine(std::uint64_t longLine, std::uint64_t jokeLines, std::uint64_t joke) {
  if (kept_ < most_) longLineJokes_.push_back({kept_, longLine, jokeLines});
  keep(longLineHash(longLine, jokeLines), joke);
}

std::uint64_t JokeCopies::longLineHash(std::uint64_t longLine, std::uint64_t jokeLines) {
  // Not the joke's bytes, which were not all seen: a joke of its own, told by its line.
  return (longLine | std::uint64_t{1} << 63) ^ jokeLines;
}

void JokeCopies::finish(unsigned threads) {
  CopiedJokes copied = copiedJokes(hashes_, Sample::kKept, threads);
  copies_.count = copied.count;
  copies_.first = std::move(copied.first);
  hashes_ = {};
  kept_ = 0;
}

std::uint64_t& JokeCopies::hashAt(std::size_t place) {
  for (std::vector<std::uint64_t>& piece : hashes_) {
    if (place < piece.size()) return piece[place];
    place -= piece.size();
  }
  return hashes_.back().back();  // never: a place is below kept_
}

void JokeCopies::append(JokeCopies&& later, std::uint64_t lines) {
  std::size_t taken = std::min(most_ - kept_, later.kept_);
  if (comparedTo_ == 0 && later.kept_ > taken) comparedTo_ = most_;
  // Their lines moved on, where later's own places still tell them.
  for (const LongLineJoke& joke : later.longLineJokes_) {
    if (joke.kept >= taken) break;
    longLineJokes_.push_back({kept_ + joke.kept, lines + joke.longLine, joke.jokeLines});
    later.hashAt(joke.kept) = longLineHash(lines + joke.longLine, joke.jokeLines);
  }
  for (std::vector<std::uint64_t>& piece : later.hashes_) {
    if (taken == 0) break;
    if (piece.size() > taken) piece.resize(taken);
    taken -= piece.size();
    kept_ += piece.size();
    hashes_.push_back(std::move(piece));
  }
  later.hashes_.clear();
  later.kept_ = 0;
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
