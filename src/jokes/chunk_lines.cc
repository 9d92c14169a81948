// Which unit marks the chunks: the fastest of its own that the processor has.

#include "jokes/chunk_lines.h"

#include <algorithm>

#include "jokes/chunk_lines_internal.h"

namespace gagwit {
namespace {

constexpr UnitCode<MarkChunks> kMarkCode[] = {
    {VectorUnit::kPortable, markChunksPortable},
#if defined(GAGWIT_BUILD_BASELINE)
    {kBaselineUnit, markChunksBaseline},
#endif
#if defined(GAGWIT_BUILD_AVX2)
    {VectorUnit::kAvx2, markChunksAvx2},
#endif
#if defined(GAGWIT_BUILD_AVX512)
    {VectorUnit::kAvx512, markChunksAvx512},
#endif
};
constexpr auto kMarkUnits = unitsOf(kMarkCode);

}  // namespace

std::span<const VectorUnit> markUnits() { return kMarkUnits; }

VectorUnit markUnit() { return bestUnit(kMarkUnits); }

std::size_t markChunks(const char* bytes, std::size_t at, std::size_t count, ChunkCarry& carry,
                       ChunkLines* marked) {
  VectorUnit unit = markUnit();
  std::size_t first = 0;
  if (at == 0 && count > 0) {
    // No byte comes before the block's first chunk, which the AVX units would look at: it goes
    // to the baseline.
    first = codeOf(kMarkCode, std::min(unit, kBaselineUnit))(bytes, at, 1, carry, marked);
    bytes += kChunkBytes;
    at += kChunkBytes;
    --count;
    marked += first;
  }
  return first + codeOf(kMarkCode, unit)(bytes, at, count, carry, marked);
}

}  // namespace gagwit
