#ifndef GAGWIT_CONSOLE_WORDS_H_
#define GAGWIT_CONSOLE_WORDS_H_

// The words the programs' reports share.

#include <cstdint>
#include <string>
#include <string_view>

namespace gagwit {

// "1 line" or "2 lines": `count` and the word for it.
std::string plural(std::uint64_t count, std::string_view one, std::string_view many);

}  // namespace gagwit

#endif  // GAGWIT_CONSOLE_WORDS_H_
