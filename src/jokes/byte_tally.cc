// Which unit tallies the bytes: the fastest of its own that the processor has.

#include "jokes/byte_tally.h"

#include <cstring>

#include "base/byte_chunk.h"
#include "jokes/byte_tally_internal.h"

namespace gagwit {
namespace {

constexpr VectorUnit kTallyUnits[] = {
    VectorUnit::kPortable,
#if defined(GAGWIT_TALLY_X86)
    VectorUnit::kAvx2,
    VectorUnit::kAvx512,
#endif
};

}  // namespace

std::span<const VectorUnit> tallyUnits() { return kTallyUnits; }

ByteTally tallyBytes(std::string_view bytes) {
  ByteTally tally;
  TallyCarry carry;
  // No byte comes before the piece's first chunk, which the vector units would look at.
  std::size_t whole = tallyChunksPortable(bytes.substr(0, kChunkBytes), 0, carry, tally);
  if (whole > 0) {
    switch (bestUnit(kTallyUnits)) {
#if defined(GAGWIT_TALLY_X86)
      case VectorUnit::kAvx512:
        whole = tallyChunksAvx512(bytes, whole, carry, tally);
        break;
      case VectorUnit::kAvx2:
        whole = tallyChunksAvx2(bytes, whole, carry, tally);
        break;
#endif
      default:
        whole = tallyChunksPortable(bytes, whole, carry, tally);
    }
  }
  if (whole < bytes.size()) {
    // Padded with a byte that the tally does not count.
    char padded[kChunkBytes];
    std::memset(padded, 'x', sizeof padded);
    std::memcpy(padded, bytes.data() + whole, bytes.size() - whole);
    tallyChunksPortable({padded, sizeof padded}, 0, carry, tally);
  }
  return tally;
}

}  // namespace gagwit
