// The portable line scan, byte by byte: every machine has it, and the vector scans end with it.

#include "text/line_scan_internal.h"

namespace gagwit {

LineScan scanPortable(PlainScan& plain, std::size_t from) {
  for (std::size_t i = from; i < plain.end; ++i) {
    if (!plainAt(plain.bytes, i, plain.start)) return plain.finish(i);
    if (plain.tooLong(i)) return plain.finish(plain.lineStart);
    if (plain.bytes[i] == '\r') plain.lineStart = i + 1;
    if (plain.bytes[i] != plain.text.front()) continue;
    switch (plain.candidate(i)) {
      case PlainScan::Candidate::kDone:
        return plain.scan;
      case PlainScan::Candidate::kUndecided:
        return plain.finish(i);
      default:
        break;
    }
  }
  return plain.finish(plain.end);
}

}  // namespace gagwit
