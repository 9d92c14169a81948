#ifndef GAGWIT_TEXT_CP437_H_
#define GAGWIT_TEXT_CP437_H_

// Code page 437, the character set of the PC's screen and of a BBS caller's terminal: ASCII, and
// 128 letters, symbols and box-drawing characters above it.

#include <optional>

namespace gagwit {

// The Unicode character that the CP437 byte `byte` stands for; bytes below 0x80 are ASCII.
char32_t characterOfCp437(unsigned char byte);

// The CP437 byte of `character`, or nothing where CP437 lacks it. Characters below 0x80 are
// their own bytes, control characters included.
std::optional<unsigned char> cp437ByteOf(char32_t character);

}  // namespace gagwit

#endif  // GAGWIT_TEXT_CP437_H_
