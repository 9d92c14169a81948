#ifndef GAGWIT_TEXT_LINE_SCAN_H_
#define GAGWIT_TEXT_LINE_SCAN_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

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

// The ways a scan can look at the bytes; scanLines takes the fastest this machine has.
enum class ScanUnit { kPortable, kSse2, kAvx2, kNeon, kAvx512 };

// Whether this machine has `unit`.
bool hasScanUnit(ScanUnit unit);

// The unit scanLines uses.
ScanUnit scanUnit();

// From now on scanLines uses `unit`, which the machine must have: for measuring builds that
// compare the units.
void useScanUnit(ScanUnit unit);

// scanLines with `unit`, which the machine must have; for comparing them in tests.
LineScan scanLinesWith(ScanUnit unit, const char* bytes, std::size_t start, std::size_t end,
                       std::string_view text, std::uint64_t most);

}  // namespace gagwit

#endif  // GAGWIT_TEXT_LINE_SCAN_H_
