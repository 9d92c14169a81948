#ifndef GAGWIT_DISPLAY_COLOUR_TABLE_H_
#define GAGWIT_DISPLAY_COLOUR_TABLE_H_

#include <string_view>
#include <vector>

namespace gagwit {

// The sequence that ends the colour display file: ESC "[0m".
inline constexpr std::string_view kResetCode = "\x1b[0m";

// The ANSI colour sequence (ESC included, always on a black background) for a colour name of
// the colour table, such as "BRIGHT WHITE" or "BROWN"; the empty string for any other name. Names
// are compared whole and byte for byte: no trimming, no case folding.
std::string_view colourCodeFor(std::string_view name);

// The names of the colour table to suggest for `name`, case and spaces ignored: the one it is,
// so; otherwise, up to three in table order, the nearest within two edits (a byte added,
// dropped or changed) and those that hold it or that it holds (WHITE, BRIGHT YELLOW).
std::vector<std::string_view> coloursNear(std::string_view name);

// The names of the colour table, in table order.
std::vector<std::string_view> colourNames();

}  // namespace gagwit

#endif  // GAGWIT_DISPLAY_COLOUR_TABLE_H_
