// Which unit tallies the bytes: the fastest of its own that the processor has.

#include "jokes/byte_tally.h"

#include <algorithm>
#include <cstring>

#include "jokes/byte_tally_internal.h"

namespace gagwit {
namespace {

constexpr UnitCode<TallyChunks> kTallyCode[] = {
    {VectorUnit::kPortable, tallyChunksPortable},
#if defined(GAGWIT_BUILD_BASELINE)
    {kBaselineUnit, tallyChunksBaseline},
#endif
#if defined(GAGWIT_BUILD_AVX2)
    {VectorUnit::kAvx2, tallyChunksAvx2},
#endif
#if defined(GAGWIT_BUILD_AVX512)
    {VectorUnit::kAvx512, tallyChunksAvx512},
#endif
};
constexpr auto kTallyUnits = unitsOf(kTallyCode);

}  // namespace

std::span<const VectorUnit> tallyUnits() { return kTallyUnits; }

VectorUnit tallyUnit() { return bestUnit(kTallyUnits); }

ByteTally tallyBytes(std::string_view bytes) {
  ByteTally tally;
  TallyCarry carry;
  VectorUnit unit = tallyUnit();
  // No byte comes before the piece's first chunk, which the AVX units would look at: it goes to
  // the baseline, as the last bytes do.
  TallyChunks edges = codeOf(kTallyCode, std::min(unit, kBaselineUnit));
  std::size_t whole = edges(bytes.substr(0, kChunkBytes), 0, carry, tally);
  if (whole > 0) whole = codeOf(kTallyCode, unit)(bytes, whole, carry, tally);
  if (whole < bytes.size()) {
    // Padded with a byte that the tally does not count.
    char padded[kChunkBytes];
    std::memset(padded, 'x', sizeof padded);
    std::memcpy(padded, bytes.data() + whole, bytes.size() - whole);
    edges({padded, sizeof padded}, 0, carry, tally);
  }
  return tally;
}

}  // namespace gagwit
