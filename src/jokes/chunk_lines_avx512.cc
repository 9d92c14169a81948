// The AVX-512 unit that marks chunks: a chunk is one vector, whose compare results are the masks
// themselves.

#include "jokes/chunk_lines_internal.h"

#if defined(GAGWIT_BUILD_AVX512)
#include "base/x86_vectors.h"

namespace gagwit {

// Reduces each chunk to bit masks, bit n for byte n, and leaves the line bookkeeping to markLines.
// The byte before `bytes` must be readable, so markChunks hands a block's first chunk to another
// unit. `marked` needs room for `count` entries, since markLines writes one even for a chunk it
// does not mark.
GAGWIT_AVX512_BYTES std::size_t markChunksAvx512(const char* bytes, std::size_t at,
                                                 std::size_t count, ChunkCarry& carried,
                                                 ChunkLines* marked) {
  ChunkCarry carry = carried;  // in registers: `marked` might alias it
  std::size_t markedCount = 0;
  const __m512i cr = _mm512_set1_epi8('\r');
  const __m512i lf = _mm512_set1_epi8('\n');
  const __m512i space = _mm512_set1_epi8(' ');
  const __m512i tab = _mm512_set1_epi8('\t');
  const __m512i star = _mm512_set1_epi8('*');
  const __m512i bang = _mm512_set1_epi8('!');
  const __m512i dollar = _mm512_set1_epi8('$');
  const __m512i atSign = _mm512_set1_epi8('@');
  const __m512i bar = _mm512_set1_epi8('|');
  const __m512i percent = _mm512_set1_epi8('%');
  const __m512i printable = _mm512_set1_epi8('~' - ' ' + 1);
  for (std::size_t i = 0; i < count; ++i, at += kChunkBytes) {
    __m512i chunk = _mm512_loadu_si512(bytes + i * kChunkBytes);
    // Bit n of a compare with this vector tells of byte n - 1, so an LF here is a line start, even
    // across a chunk's edge.
    __m512i before = _mm512_loadu_si512(bytes + i * kChunkBytes - 1);
    // These count only at a line start, where markLines masks them; the codes below count
    // anywhere.
    std::uint64_t lead = _mm512_cmpeq_epi8_mask(chunk, space) | _mm512_cmpeq_epi8_mask(chunk, tab) |
                         _mm512_cmpeq_epi8_mask(chunk, star) | _mm512_cmpeq_epi8_mask(chunk, bang) |
                         _mm512_cmpeq_epi8_mask(chunk, dollar);
    std::uint64_t codes = _mm512_cmpeq_epi8_mask(chunk, atSign) |
                          _mm512_cmpeq_epi8_mask(chunk, bar) |
                          _mm512_cmpeq_epi8_mask(chunk, percent);
    // Less a space, the bytes from the tilde's place up are not printable.
    std::uint64_t unprintable =
        _mm512_cmpge_epu8_mask(_mm512_sub_epi8(chunk, space), printable) | codes;
    // The index moves on only past a marked chunk, so the next chunk overwrites an unmarked one's
    // entry.
    markedCount += markLines(_mm512_cmpeq_epi8_mask(chunk, cr), _mm512_cmpeq_epi8_mask(chunk, lf),
                             _mm512_cmpeq_epi8_mask(before, lf), lead, unprintable, at, carry,
                             marked[markedCount]);
  }
  // Lines counted since the last mark pass to the next call.
  carried = carry;
  return markedCount;
}

}  // namespace gagwit
#endif
