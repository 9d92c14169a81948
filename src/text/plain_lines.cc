// Which unit finds the plain lines: the fastest of its own that the processor has.

#include "text/plain_lines.h"

#include <algorithm>
#include <cstring>

#include "text/plain_lines_internal.h"

namespace gagwit {
namespace {

constexpr UnitCode<PlainChunks> kPlainCode[] = {
    {VectorUnit::kPortable, plainChunksPortable},
#if defined(GAGWIT_BUILD_BASELINE)
    {kBaselineUnit, plainChunksBaseline},
#endif
#if defined(GAGWIT_BUILD_AVX2)
    {VectorUnit::kAvx2, plainChunksAvx2},
#endif
#if defined(GAGWIT_BUILD_AVX512)
    {VectorUnit::kAvx512, plainChunksAvx512},
#endif
};
constexpr auto kPlainUnits = unitsOf(kPlainCode);

}  // namespace

std::span<const VectorUnit> plainUnits() { return kPlainUnits; }

VectorUnit plainUnit() { return bestUnit(kPlainUnits); }

std::size_t plainLinesEnd(const char* bytes, std::size_t from, std::size_t end,
                          std::size_t longest) {
  VectorUnit unit = plainUnit();
  PlainReach reach{from, from, longest};
  // No byte comes before the first chunk, which the AVX units would look at: it goes to the
  // baseline, as the last bytes do.
  bool going = codeOf(kPlainCode, std::min(unit, kBaselineUnit))(
      bytes, std::min(end, from + kChunkBytes), reach);
  if (going && reach.at > from) going = codeOf(kPlainCode, unit)(bytes, end, reach);
  if (going && reach.at < end) {
    // The last bytes padded with NUL bytes, which end the lines found there.
    char padded[kChunkBytes] = {};
    std::memcpy(padded, bytes + reach.at, end - reach.at);
    if (unit == VectorUnit::kPortable) {
      takePlainBytes(WordChunk(padded), reach);
    } else {
      takePlainBytes(ByteChunk(padded), reach);
    }
  }
  return reach.safe;
}

}  // namespace gagwit
