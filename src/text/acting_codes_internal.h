#ifndef GAGWIT_TEXT_ACTING_CODES_INTERNAL_H_
#define GAGWIT_TEXT_ACTING_CODES_INTERNAL_H_

// The finders of one board's codes that acting_codes.cc calls; only its sources include it.

#include <string_view>
#include <vector>

#include "text/acting_codes.h"

namespace gagwit {

// Appends to `found` the pipe colours "|00" to "|23" of `line`, as `board` (Mystic, Synchronet)
// takes them.
void findPipeColours(std::string_view line, std::vector<ActingCode>& found, std::string_view board);

// Appends to `found` WWIV's codes in `line`: "|" with one or two digits and "|#" colours, "|@"
// macros, "|{...}" expressions, "|[" cursor movements, and the Ctrl-C, Ctrl-O and Ctrl-L codes.
void findWwivCodes(std::string_view line, std::vector<ActingCode>& found);

}  // namespace gagwit

#endif  // GAGWIT_TEXT_ACTING_CODES_INTERNAL_H_
