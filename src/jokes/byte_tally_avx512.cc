// The AVX-512 unit of the byte tally: a chunk is one vector, whose compare results are the masks
// themselves.

#include <bit>

#include "jokes/byte_tally_internal.h"

#if defined(GAGWIT_BUILD_AVX512)
#include "base/x86_vectors.h"
#include "text/text_lines.h"

namespace gagwit {

// `from` must be at least 1, because each step also loads the 64 bytes that start one byte before
// its chunk.
GAGWIT_AVX512_BYTES std::size_t tallyChunksAvx512(std::string_view bytes, std::size_t from,
                                                  TallyCarry& carry, ByteTally& tally) {
  const __m512i lfs = _mm512_set1_epi8('\n');
  const __m512i ctrlZ = _mm512_set1_epi8(kCtrlZ);
  const __m512i stars = _mm512_set1_epi8('*');
  const __m512i percents = _mm512_set1_epi8('%');
  TallyMasks masks;
  std::size_t at = from;
  for (; at + 64 <= bytes.size(); at += 64) {
    __m512i chunk = _mm512_loadu_si512(bytes.data() + at);
    // Bit i of a compare with `before` tells of the byte ahead of byte i, so pairs that straddle
    // two chunks need no carry inside the loop.
    __m512i before = _mm512_loadu_si512(bytes.data() + at - 1);
    std::uint64_t lf = _mm512_cmpeq_epi8_mask(chunk, lfs);
    masks.lineFeeds += static_cast<std::uint64_t>(std::popcount(lf));
    // testn sets a bit where a byte is zero, which finds the NULs.
    masks.stoppers |= _mm512_testn_epi8_mask(chunk, chunk) | _mm512_cmpeq_epi8_mask(chunk, ctrlZ);
    masks.starsBeforeLf |= _mm512_mask_cmpeq_epi8_mask(lf, before, stars);
    masks.percentsFirst |=
        _mm512_mask_cmpeq_epi8_mask(_mm512_cmpeq_epi8_mask(chunk, percents), before, lfs);
  }
  // Leaves the carry for whichever unit tallies the remaining bytes.
  masks.addTo(tally, carry, bytes[at - 1]);
  return at;
}

}  // namespace gagwit
#endif
