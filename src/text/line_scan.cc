// Which unit scans: the fastest this machine has.

#include "text/line_scan.h"

#include "text/line_scan_internal.h"

namespace gagwit {
namespace {

constexpr UnitCode<ScanFrom> kScanCode[] = {
    {VectorUnit::kPortable, scanPortable},
#if defined(GAGWIT_BUILD_SSE2)
    {VectorUnit::kSse2, scanSse2},
#endif
#if defined(GAGWIT_BUILD_NEON)
    {VectorUnit::kNeon, scanNeon},
#endif
#if defined(GAGWIT_BUILD_AVX2)
    {VectorUnit::kAvx2, scanAvx2},
#endif
#if defined(GAGWIT_BUILD_AVX512)
    {VectorUnit::kAvx512, scanAvx512},
#endif
};
constexpr auto kScanUnits = unitsOf(kScanCode);

// The bytes that the line reader treats apart from the text of a line.
constexpr char kLineBytes[] = {'\r', '\n', '\0', kCtrlZ};

bool scannable(std::string_view text) {
  // The length is passed explicitly because the set itself holds a NUL, at which a plain C string
  // would end.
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
  return codeOf(kScanCode, scanUnit())(plain, start + 1);
}

}  // namespace gagwit
