#ifndef GAGWIT_TEXT_EIGHT_BIT_EVIDENCE_H_
#define GAGWIT_TEXT_EIGHT_BIT_EVIDENCE_H_

// Which set of one byte a character a text that is not UTF-8 is in, told by what its bytes above
// ASCII would be in each: Windows text has curly quotes and dashes between words and accented
// letters inside them, DOS text has box drawing and its own accented letters.

#include <cstdint>
#include <string_view>

#include "text/character_set.h"

namespace gagwit {

// The signs of each set, over a text read in pieces.
class EightBitEvidence {
 public:
  // Takes the next piece of the text; pieces may part it anywhere.
  void add(std::string_view piece);
  // Takes the end of the text.
  void finish();

  // Windows-1252's curly quotes and dashes where Windows text has them: quotes at the edges of
  // words and an apostrophe inside one, a dash between spaces or digits, a euro sign before a
  // digit, a bullet between spaces.
  std::uint64_t quotesAndDashes() const { return quotesAndDashes_; }
  // Windows-1252's and Latin-1's accented letters (0xC0 and above) inside words.
  std::uint64_t windowsLetters() const { return windowsLetters_; }
  // CP437's box drawing, shades and blocks (0xB0 to 0xDF) outside words.
  std::uint64_t boxDrawing() const { return boxDrawing_; }
  // CP437's accented letters (0x80 to 0xA5) at the end of a word or inside one.
  std::uint64_t dosLetters() const { return dosLetters_; }
  // Whether a byte 0x80 to 0x9F, which Latin-1 has no character for, stands in the text.
  bool holdsWindowsOnly() const { return windowsOnly_; }

  // The set the text is in: Windows-1252 (Latin-1 where no byte is Windows-1252's alone) where
  // its signs are strong and DOS's are few, else CP437, which keeps a DOS text byte for byte.
  CharacterSet verdict() const;
  // Whether the signs were too few either way to tell, and CP437 was taken for want of them.
  bool weak() const;

 private:
  void weigh(unsigned char before, unsigned char byte, unsigned char after);

  unsigned char last_ = '\n';       // the last byte of the piece before
  int held_ = -1;                   // a byte that waits for the next piece's first, or none
  unsigned char heldAfter_ = '\n';  // the byte before it
  std::uint64_t quotesAndDashes_ = 0;
  std::uint64_t windowsLetters_ = 0;
  std::uint64_t boxDrawing_ = 0;
  std::uint64_t dosLetters_ = 0;
  bool windowsOnly_ = false;
};

}  // namespace gagwit

#endif  // GAGWIT_TEXT_EIGHT_BIT_EVIDENCE_H_
