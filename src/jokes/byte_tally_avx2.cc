// The AVX2 unit of the byte tally: a chunk in two halves of 32 bytes, counted with POPCNT, which
// every processor with AVX2 has.

#include <bit>

#include "jokes/byte_tally_internal.h"

#if defined(GAGWIT_BUILD_AVX2)
#include "base/x86_vectors.h"
#include "text/text_lines.h"

namespace gagwit {

GAGWIT_AVX2_POPCNT std::size_t tallyChunksAvx2(std::string_view bytes, std::size_t from,
                                               TallyCarry& carry, ByteTally& tally) {
  TallyMasks masks;
  std::size_t at = from;
  for (; at + 64 <= bytes.size(); at += 64) {
    const char* chunk = bytes.data() + at;
    std::uint64_t lf = avx2Equal(chunk, '\n');
    masks.lineFeeds += static_cast<std::uint64_t>(std::popcount(lf));
    masks.stoppers |= avx2Equal(chunk, '\0') | avx2Equal(chunk, kCtrlZ);
    masks.starsBeforeLf |= avx2Equal(chunk - 1, '*') & lf;
    masks.percentsFirst |= avx2Equal(chunk - 1, '\n') & avx2Equal(chunk, '%');
  }
  masks.addTo(tally, carry, bytes[at - 1]);
  return at;
}

}  // namespace gagwit
#endif
