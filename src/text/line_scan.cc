// Which unit scans: the fastest this machine has.

#include "text/line_scan.h"

#include <optional>

#include "os/processor.h"
#include "text/line_scan_internal.h"

namespace gagwit {
namespace {

// The unit a measuring build chose instead of the fastest, if any.
std::optional<ScanUnit> chosenUnit;

#if defined(GAGWIT_X86)
// The processor is asked once, at the first call; later calls reuse the answer.
const X86Vectors& vectors() {
  static const X86Vectors found = x86Vectors();
  return found;
}

bool hasAvx512() {
#if defined(GAGWIT_AVX512)
  return vectors().avx512Bytes;
#else
  // Without the AVX-512 code in the build, the unit must not be reported even on a processor that
  // has it, since scanLinesWith then has no case for it.
  return false;
#endif
}
#endif

ScanUnit fastestUnit() {
#if defined(GAGWIT_X86)
  static const ScanUnit unit = hasAvx512()      ? ScanUnit::kAvx512
                               : vectors().avx2 ? ScanUnit::kAvx2
                                                : ScanUnit::kSse2;
  return unit;
#elif defined(GAGWIT_NEON_AT_RUN_TIME)
  static const ScanUnit unit = armHasNeon() ? ScanUnit::kNeon : ScanUnit::kPortable;
  return unit;
#elif defined(GAGWIT_NEON)
  return ScanUnit::kNeon;
#else
  return ScanUnit::kPortable;
#endif
}

// The bytes that the line reader treats apart from the text of a line.
constexpr char kLineBytes[] = {'\r', '\n', '\0', kCtrlZ};

bool scannable(std::string_view text) {
  // The length is passed explicitly because the set itself holds a NUL, at which a plain C string
  // would end.
  return !text.empty() && text.find_first_of(std::string_view(kLineBytes, sizeof kLineBytes)) ==
                              std::string_view::npos;
}

}  // namespace

bool hasScanUnit(ScanUnit unit) {
#if defined(GAGWIT_X86)
  switch (unit) {
    case ScanUnit::kAvx512:
      return fastestUnit() == ScanUnit::kAvx512;
    case ScanUnit::kAvx2:
      return vectors().avx2;
    case ScanUnit::kNeon:
      return false;
    // SSE2 belongs to every x86-64 processor, and the portable scan needs nothing special.
    default:
      return true;
  }
#else
  return unit == ScanUnit::kPortable || unit == fastestUnit();
#endif
}

void useScanUnit(ScanUnit unit) { chosenUnit = unit; }

// The choice is looked up on each call, so useScanUnit takes effect from the next scan, while
// fastestUnit keeps its own answer.
ScanUnit scanUnit() { return chosenUnit.value_or(fastestUnit()); }

LineScan scanLines(const char* bytes, std::size_t start, std::size_t end, std::string_view text,
                   std::uint64_t most) {
  return scanLinesWith(scanUnit(), bytes, start, end, text, most);
}

LineScan scanLinesWith(ScanUnit unit, const char* bytes, std::size_t start, std::size_t end,
                       std::string_view text, std::uint64_t most) {
  // Returning the start with nothing found hands the work to the line reader. The checks also
  // ensure that text.front() and bytes[start] exist below.
  if (!scannable(text) || most == 0 || start == end) return {start, 0};
  PlainScan plain(bytes, start, end, text, most);
  // The first byte is checked alone, so that the vector loops may look one byte back.
  if (!plainAt(bytes, start, start)) return {start, 0};
  // The unit scans begin at start + 1, so a line equal to the text that begins at start itself has
  // to be tried here or it would go uncounted.
  if (bytes[start] == text.front()) {
    switch (plain.candidate(start)) {
      case PlainScan::Candidate::kDone:
        return plain.scan;
      case PlainScan::Candidate::kUndecided:
        // Whether the first line matches cannot be settled here, so no progress is reported and
        // the line reader takes it from its start.
        return {start, 0};
      default:
        break;
    }
  }
  switch (unit) {
#if defined(GAGWIT_AVX512)
    case ScanUnit::kAvx512:
      return scanAvx512(plain, start + 1);
#endif
#if defined(GAGWIT_X86)
    case ScanUnit::kAvx2:
      return scanAvx2(plain, start + 1);
    case ScanUnit::kSse2:
      return scanSse2(plain, start + 1);
#endif
#if defined(GAGWIT_NEON)
    case ScanUnit::kNeon:
      return scanNeon(plain, start + 1);
#endif
    // Also takes a unit whose case is not compiled into this build.
    default:
      return scanPortable(plain, start + 1);
  }
}

}  // namespace gagwit
