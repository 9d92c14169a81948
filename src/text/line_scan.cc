// Which unit scans: the fastest this machine has.

#include "text/line_scan.h"

#include "text/line_scan_internal.h"

namespace gagwit {
namespace {

constexpr VectorUnit kScanUnits[] = {
    VectorUnit::kPortable,
#if defined(GAGWIT_BUILD_SSE2)
    VectorUnit::kSse2,
#endif
#if defined(GAGWIT_BUILD_NEON)
    VectorUnit::kNeon,
#endif
#if defined(GAGWIT_BUILD_AVX2)
    VectorUnit::kAvx2,
#endif
#if defined(GAGWIT_BUILD_AVX512)
    VectorUnit::kAvx512,
#endif
};

// The code of `unit`, one of kScanUnits.
ScanFrom scanFor(VectorUnit unit) {
  switch (unit) {
#if defined(GAGWIT_BUILD_AVX512)
    case VectorUnit::kAvx512:
      return scanAvx512;
#endif
#if defined(GAGWIT_BUILD_AVX2)
    case VectorUnit::kAvx2:
      return scanAvx2;
#endif
#if defined(GAGWIT_BUILD_SSE2)
    case VectorUnit::kSse2:
      return scanSse2;
#endif
#if defined(GAGWIT_BUILD_NEON)
    case VectorUnit::kNeon:
      return scanNeon;
#endif
    default:
      return scanPortable;
  }
}

// The bytes that the line reader treats apart from the text of a line.
constexpr char kLineBytes[] = {'\r', '\n', '\0', kCtrlZ};

bool scannable(std::string_view text) {
  return !text.empty() && text.find_first_of(std::string_view(kLineBytes, sizeof kLineBytes)) ==
                              std::string_view::npos;
}

}  // namespace

std::span<const VectorUnit> scanUnits() { return kScanUnits; }

VectorUnit scanUnit() { return bestUnit(kScanUnits); }

LineScan scanLines(const char* bytes, std::size_t start, std::size_t end, std::string_view text,
                   std::uint64_t most) {
  if (!scannable(text) || most == 0 || start == end) return {start, 0};
  PlainScan plain(bytes, start, end, text, most);
  // The first byte is checked alone, so that the vector loops may look one byte back.
  if (!plainAt(bytes, start, start)) return {start, 0};
  if (bytes[start] == text.front()) {
    switch (plain.candidate(start)) {
      case PlainScan::Candidate::kDone:
        return plain.scan;
      case PlainScan::Candidate::kUndecided:
        return {start, 0};
      default:
        break;
    }
  }
  return scanFor(scanUnit())(plain, start + 1);
}

}  // namespace gagwit
