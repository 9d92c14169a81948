#ifndef GAGWIT_TEXT_TRANSLITERATION_H_
#define GAGWIT_TEXT_TRANSLITERATION_H_

// What stands in CP437 for a character it lacks: the nearest likeness a reader takes for it.

#include <cstddef>
#include <string_view>

namespace gagwit {

// What became of a character on its way into CP437, by kind.
enum class CharacterChange : unsigned char {
  kQuote,      // a curly or low quotation mark, written as ' or "
  kDash,       // a dash, hyphen or minus sign, written as -
  kEllipsis,   // written as ...
  kLetter,     // a letter with an accent CP437 lacks, or a ligature, written as its letters
  kSpace,      // a space of another width, written as a space
  kInvisible,  // a character that takes no room (a zero-width space, a soft hyphen), dropped
  kSymbol,     // another symbol, written as its look-alike: (c), (TM), EUR, *
  kUnlike,     // a character with no likeness in CP437, written as ?
  kControl,    // a control character of the range 0x80 to 0x9F, dropped
  kMalformed,  // a byte that is no part of a UTF-8 character, written as ?
};
inline constexpr std::size_t kCharacterChanges = 10;

// The likeness of `character` and its kind.
struct Transliteration {
  std::string_view text;  // CP437 bytes
  CharacterChange change;
};

// What stands for `character`, which CP437 lacks.
Transliteration transliterate(char32_t character);

}  // namespace gagwit

#endif  // GAGWIT_TEXT_TRANSLITERATION_H_
