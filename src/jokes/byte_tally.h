#ifndef GAGWIT_JOKES_BYTE_TALLY_H_
#define GAGWIT_JOKES_BYTE_TALLY_H_

// What the survey of a file's bytes needs to know of a piece of it before it looks closer: found
// in one pass, 64 bytes at a time, with the widest vectors the processor has.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "os/processor.h"

namespace gagwit {

// What a piece of the file holds, as far as the survey of its bytes asks before it looks closer.
struct ByteTally {
  std::uint64_t lineFeeds = 0;
  bool stopper = false;       // a NUL or a Ctrl-Z
  bool starBeforeLf = false;  // an asterisk right before an LF
  bool percentFirst = false;  // a percent sign at the start or right after an LF
};

// The tally of `bytes`.
ByteTally tallyBytes(std::string_view bytes);

// The units this build tallies bytes with, slowest first; tallyBytes takes the fastest of them
// that the processor has (see bestUnit).
std::span<const VectorUnit> tallyUnits();
// The unit tallyBytes takes now.
VectorUnit tallyUnit();

}  // namespace gagwit

#endif  // GAGWIT_JOKES_BYTE_TALLY_H_
