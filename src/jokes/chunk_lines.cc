// Which unit marks the chunks: the fastest of its own that the processor has.

#include "jokes/chunk_lines.h"

#include "jokes/chunk_lines_internal.h"

namespace gagwit {
namespace {

constexpr VectorUnit kMarkUnits[] = {
    VectorUnit::kPortable,
#if defined(GAGWIT_SURVEY_X86)
    VectorUnit::kAvx2,
    VectorUnit::kAvx512,
#endif
};

}  // namespace

std::span<const VectorUnit> markUnits() { return kMarkUnits; }

std::size_t markChunks(const char* bytes, std::size_t at, std::size_t count, ChunkCarry& carry,
                       ChunkLines* marked) {
  std::size_t first = 0;
  if (at == 0 && count > 0) {
    // No byte comes before the block's first chunk, which the vector units would look at.
    first = markChunksPortable(bytes, at, 1, carry, marked);
    bytes += kChunkBytes;
    at += kChunkBytes;
    --count;
    marked += first;
  }
  switch (bestUnit(kMarkUnits)) {
#if defined(GAGWIT_SURVEY_X86)
    case VectorUnit::kAvx512:
      return first + markChunksAvx512(bytes, at, count, carry, marked);
    case VectorUnit::kAvx2:
      return first + markChunksAvx2(bytes, at, count, carry, marked);
#endif
    default:
      return first + markChunksPortable(bytes, at, count, carry, marked);
  }
}

}  // namespace gagwit
