#ifndef GAGWIT_TEXT_SHOWN_BYTES_H_
#define GAGWIT_TEXT_SHOWN_BYTES_H_

#include <string>
#include <string_view>

namespace gagwit {

// `bytes` as a console may show them without acting on them: each byte below 0x20 but TAB as
// "^" and the letter 0x40 above it ("^[" for ESC, "^G" for BEL, "^J" for LF), 0x7F as "^?",
// every other byte as it is.
std::string shownBytes(std::string_view bytes);

}  // namespace gagwit

#endif  // GAGWIT_TEXT_SHOWN_BYTES_H_
