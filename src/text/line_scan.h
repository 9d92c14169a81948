#ifndef GAGWIT_TEXT_LINE_SCAN_H_
#define GAGWIT_TEXT_LINE_SCAN_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "os/processor.h"

namespace gagwit {

// How far a scan got: `resume` is a line start (right after a line-ending CR whose LF, if any, is
// not yet taken, or `start` itself), and `found` counts the lines equal to the text that end
// before it.
struct LineScan {
  std::size_t resume;
  std::uint64_t found;
};

// Scans whole lines of bytes[start, end), `start` being a line start whose LF, if any, is taken,
// for lines equal to `text`, without copying them, and stops after the `most`-th one. It handles
// only what it can decide from the bytes alone: it stops before a NUL, a Ctrl-Z, an LF that no CR
// precedes, a line longer than the reader holds, and the line that runs past `end`, leaving them
// to the line reader. A text that is empty or holds CR, LF, NUL or Ctrl-Z
// is never scanned for: the scan makes no progress.
LineScan scanLines(const char* bytes, std::size_t start, std::size_t end, std::string_view text,
                   std::uint64_t most);

// The units this build has a scan of, slowest first; scanLines takes the fastest of them that
// the processor has (see bestUnit).
std::span<const VectorUnit> scanUnits();

// The unit scanLines takes now.
VectorUnit scanUnit();

}  // namespace gagwit

#endif  // GAGWIT_TEXT_LINE_SCAN_H_
