#include "text/eight_bit_evidence.h"

#include "base/byte_words.h"

namespace gagwit {
namespace {

// Windows-1252's signs must outnumber DOS's this many times over, and be at least kFewest.
constexpr std::uint64_t kOutnumber = 4;
constexpr std::uint64_t kFewest = 2;

bool isLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool isWordByte(unsigned char c) { return isLetter(c) || isDigit(c); }
bool isSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
// A byte of a letter: ASCII, or above ASCII (the bytes around an accented letter may be
// accented too: "naïve", "Köln").
bool isLetterish(unsigned char c) { return isLetter(c) || c >= 0x80; }

}  // namespace

void EightBitEvidence::add(std::string_view piece) {
  if (piece.empty()) return;
  auto at = [&](std::size_t i) { return static_cast<unsigned char>(piece[i]); };
  if (held_ >= 0) {
    weigh(heldAfter_, static_cast<unsigned char>(held_), at(0));
    held_ = -1;
  }
  // Most bytes are ASCII, which is no sign: skipped a word at a time.
  for (std::size_t i = asciiRun(piece, 0); i < piece.size(); i += 1 + asciiRun(piece, i + 1)) {
    unsigned char before = i > 0 ? at(i - 1) : last_;
    if (i + 1 == piece.size()) {  // the byte after it is the next piece's
      held_ = at(i);
      heldAfter_ = before;
      break;
    }
    weigh(before, at(i), at(i + 1));
  }
  last_ = at(piece.size() - 1);
}

void EightBitEvidence::finish() {
  if (held_ >= 0) weigh(heldAfter_, static_cast<unsigned char>(held_), '\n');
  held_ = -1;
  last_ = '\n';
}

void EightBitEvidence::weigh(unsigned char before, unsigned char byte, unsigned char after) {
  if (byte < 0x80) return;
  if (byte < 0xA0) windowsOnly_ = true;
  bool afterLetter = isLetterish(before) && before != byte;
  bool beforeLetter = isLetterish(after) && after != byte;
  switch (byte) {
    case 0x91:  // an opening single quote, or an apostrophe
    case 0x93:  // an opening double quote
      if (!isWordByte(before) && isWordByte(after)) ++quotesAndDashes_;
      if (byte == 0x93 && isLetter(before) && isLetter(after)) ++dosLetters_;  // CP437's ô
      return;
    case 0x92:  // an apostrophe inside a word, or a closing single quote after one
      if (isLetter(before) && (isLetter(after) || !isWordByte(after))) ++quotesAndDashes_;
      return;
    case 0x94:  // a closing double quote after a word, or CP437's ö inside one
      if (isLetter(before) && isLetter(after)) {
        ++dosLetters_;
      } else if ((isWordByte(before) || before == '.' || before == ',' || before == '!' ||
                  before == '?') &&
                 !isWordByte(after)) {
        ++quotesAndDashes_;
      }
      return;
    case 0x96:  // an en dash and an em dash between spaces or digits
    case 0x97:
      if ((isSpace(before) && isSpace(after)) || (isDigit(before) && isDigit(after))) {
        ++quotesAndDashes_;
      } else if (isLetter(before) && isLetter(after)) {
        ++dosLetters_;  // CP437's û and ù
      }
      return;
    case 0x80:  // a euro sign before an amount
      if (isDigit(after)) ++quotesAndDashes_;
      return;
    case 0x95:  // a bullet between spaces, or at the start of a line
      if (isSpace(before) && isSpace(after)) ++quotesAndDashes_;
      return;
    case 0x85:  // an ellipsis after a word, or CP437's à, which ends words too: only inside one
      if (afterLetter && beforeLetter) ++dosLetters_;
      return;
    default:
      break;
  }
  bool asciiBefore = isLetter(before);
  bool asciiAfter = isLetter(after);
  if (byte <= 0xA5) {
    // CP437's accented letters after a letter; Windows has punctuation and symbols there.
    if (asciiBefore) ++dosLetters_;
  } else if (byte >= 0xB0 && byte <= 0xDF && !asciiBefore && !asciiAfter) {
    ++boxDrawing_;  // Windows has accented capitals from 0xC0, which touch letters
  } else if (byte >= 0xC0 && byte != 0xD7 && byte != 0xF7 && (asciiBefore || asciiAfter) &&
             (afterLetter || beforeLetter)) {
    ++windowsLetters_;
  }
}

CharacterSet EightBitEvidence::verdict() const {
  std::uint64_t windows = quotesAndDashes_ + windowsLetters_;
  std::uint64_t dos = boxDrawing_ + dosLetters_;
  if (windows < kFewest || windows < kOutnumber * dos) return CharacterSet::kCp437;
  return windowsOnly_ ? CharacterSet::kWindows1252 : CharacterSet::kLatin1;
}

bool EightBitEvidence::weak() const {
  return verdict() == CharacterSet::kCp437 && boxDrawing_ + dosLetters_ < kFewest;
}

}  // namespace gagwit
