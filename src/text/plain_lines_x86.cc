// The x86 units that find the plain lines: AVX2 in two halves of 32 bytes, AVX-512 in one vector
// whose compare results are the masks themselves.

#include "text/plain_lines.h"

#if defined(GAGWIT_PLAIN_X86)
// GCC 12 takes the undefined vectors that its AVX-512 intrinsics start from for uninitialized
// variables (its bug 105593); they are not.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#else
#include <immintrin.h>
#endif

#include "text/text_lines.h"

namespace gagwit {
namespace {

#define GAGWIT_AVX2 __attribute__((target("avx2")))

GAGWIT_AVX2 std::uint64_t equalBits(const char* bytes, char byte) {
  const __m256i wanted = _mm256_set1_epi8(byte);
  __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
  __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32));
  return static_cast<std::uint64_t>(
             static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, wanted)))) |
         static_cast<std::uint64_t>(
             static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, wanted))))
             << 32;
}

}  // namespace

GAGWIT_AVX2 bool plainChunksAvx2(const char* bytes, std::size_t end, PlainReach& reach) {
  PlainReach local = reach;  // in registers
  bool going = true;
  while (going && local.at + 64 <= end) {
    const char* chunk = bytes + local.at;
    going = takePlainChunk(equalBits(chunk, '\r'), equalBits(chunk, '\n'),
                           equalBits(chunk, '\0') | equalBits(chunk, kCtrlZ), local);
  }
  reach = local;
  return going;
}

__attribute__((target("avx512f,avx512bw"))) bool plainChunksAvx512(const char* bytes,
                                                                   std::size_t end,
                                                                   PlainReach& reach) {
  const __m512i cr = _mm512_set1_epi8('\r');
  const __m512i lf = _mm512_set1_epi8('\n');
  const __m512i ctrlZ = _mm512_set1_epi8(kCtrlZ);
  PlainReach local = reach;  // in registers
  bool going = true;
  while (going && local.at + 64 <= end) {
    __m512i chunk = _mm512_loadu_si512(bytes + local.at);
    going = takePlainChunk(
        _mm512_cmpeq_epi8_mask(chunk, cr), _mm512_cmpeq_epi8_mask(chunk, lf),
        _mm512_testn_epi8_mask(chunk, chunk) | _mm512_cmpeq_epi8_mask(chunk, ctrlZ), local);
  }
  reach = local;
  return going;
}

}  // namespace gagwit
#endif
