// The AVX-512 unit that finds the plain lines: a chunk is one vector, whose compare results are
// the masks themselves.

#include "text/plain_lines_internal.h"

#if defined(GAGWIT_BUILD_AVX512)
#include "base/x86_vectors.h"
#include "text/text_lines.h"

namespace gagwit {

// Each chunk is looked at one byte earlier too, which gives the byte before each byte: a chunk
// whose every CR has its LF and that holds no line too long is passed over with no more than where
// its last LF is. Others are taken as takePlainChunk takes them.

GAGWIT_AVX512_BYTES bool plainChunksAvx512(const char* bytes, std::size_t end, PlainReach& reach) {
  const __m512i cr = _mm512_set1_epi8('\r');
  const __m512i lf = _mm512_set1_epi8('\n');
  const __m512i ctrlZ = _mm512_set1_epi8(kCtrlZ);
  PlainPass pass(reach);
  while (pass.at + 64 <= end) {
    __m512i chunk = _mm512_loadu_si512(bytes + pass.at);
    std::uint64_t lfs = _mm512_cmpeq_epi8_mask(chunk, lf);
    std::uint64_t stops =
        _mm512_testn_epi8_mask(chunk, chunk) | _mm512_cmpeq_epi8_mask(chunk, ctrlZ);
    std::uint64_t crBefore = _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(bytes + pass.at - 1), cr);
    if (!pass.passes(lfs, stops | (crBefore ^ lfs)) &&
        !pass.take(bytes, _mm512_cmpeq_epi8_mask(chunk, cr), lfs, stops, reach)) {
      return false;
    }
  }
  return pass.end(bytes, reach);
}

}  // namespace gagwit
#endif
