#ifndef GAGWIT_TEXT_PLAIN_LINES_H_
#define GAGWIT_TEXT_PLAIN_LINES_H_

// Where the lines that need no careful reading end: whole lines, each followed by CR LF, none
// holding NUL, Ctrl-Z, CR or LF. The line reader hands them out in blocks.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

#include "os/processor.h"

namespace gagwit {

// Where the whole lines that need no careful reading end in bytes[from, end), `from` being a line
// start: right after the last CR LF before the first NUL, Ctrl-Z, CR that no LF follows, LF that
// no CR precedes, or line longer than `longest` (64 at least); `from` where there is none.
std::size_t plainLinesEnd(const char* bytes, std::size_t from, std::size_t end,
                          std::size_t longest);

// The units this build finds plain lines with, slowest first; plainLinesEnd takes the fastest
// of them that the processor has (see bestUnit).
std::span<const VectorUnit> plainUnits();

// The unit plainLinesEnd takes now.
VectorUnit plainUnit();

}  // namespace gagwit

#endif  // GAGWIT_TEXT_PLAIN_LINES_H_
