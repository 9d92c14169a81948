// The AVX2 unit that marks chunks: a chunk in two halves of 32 bytes, counted with POPCNT, which
// every processor with AVX2 has.

#include "jokes/chunk_lines_internal.h"

#if defined(GAGWIT_BUILD_AVX2)
#include "base/x86_vectors.h"

namespace gagwit {
namespace {

GAGWIT_AVX2 __m256i equal(__m256i bytes, char byte) {
  return _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(byte));
}

GAGWIT_AVX2 __m256i lead(__m256i bytes) {
  __m256i blank = _mm256_or_si256(equal(bytes, ' '), equal(bytes, '\t'));
  __m256i command = _mm256_or_si256(equal(bytes, '!'), equal(bytes, '$'));
  return _mm256_or_si256(_mm256_or_si256(blank, command), equal(bytes, '*'));
}

// The bytes that start codes of BBS software, wherever they stand.
GAGWIT_AVX2 __m256i codes(__m256i bytes) {
  return _mm256_or_si256(_mm256_or_si256(equal(bytes, '@'), equal(bytes, '|')), equal(bytes, '%'));
}

// Less a space, the printable bytes are those from 0 to the tilde's place, which the minimum with
// that place leaves as they are.
GAGWIT_AVX2 __m256i printable(__m256i bytes) {
  __m256i above = _mm256_sub_epi8(bytes, _mm256_set1_epi8(' '));
  return _mm256_cmpeq_epi8(_mm256_min_epu8(above, _mm256_set1_epi8('~' - ' ')), above);
}

}  // namespace

GAGWIT_AVX2_POPCNT std::size_t markChunksAvx2(const char* bytes, std::size_t at, std::size_t count,
                                              ChunkCarry& carried, ChunkLines* marked) {
  ChunkCarry carry = carried;  // in registers: `marked` might alias it
  std::size_t markedCount = 0;
  for (std::size_t i = 0; i < count; ++i, at += kChunkBytes) {
    const char* chunk = bytes + i * kChunkBytes;
    __m256i low = avx2Load(chunk);
    __m256i high = avx2Load(chunk + 32);
    markedCount +=
        markLines(avx2Equal(chunk, '\r'), avx2Equal(chunk, '\n'), avx2Equal(chunk - 1, '\n'),
                  avx2Bits(lead(low), lead(high)),
                  ~avx2Bits(printable(low), printable(high)) | avx2Bits(codes(low), codes(high)),
                  at, carry, marked[markedCount]);
  }
  carried = carry;
  return markedCount;
}

}  // namespace gagwit
#endif
