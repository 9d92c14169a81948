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

// After the first chunk, each is looked at one byte earlier too, which gives the byte before each
// byte: a chunk whose every CR has its LF and that holds no line too long is passed over with no
// more than where its last LF is. Others are taken as takePlainChunk takes them.

GAGWIT_AVX2 bool plainChunksAvx2(const char* bytes, std::size_t end, PlainReach& reach) {
  auto stoppers = [](const char* chunk)
                      GAGWIT_AVX2 { return equalBits(chunk, '\0') | equalBits(chunk, kCtrlZ); };
  if (reach.at + 64 > end) return true;
  const char* first = bytes + reach.at;
  if (!takePlainChunk(equalBits(first, '\r'), equalBits(first, '\n'), stoppers(first), reach)) {
    return false;
  }
  PlainPass pass(reach);
  while (pass.at + 64 <= end) {
    const char* chunk = bytes + pass.at;
    std::uint64_t lf = equalBits(chunk, '\n');
    std::uint64_t stops = stoppers(chunk);
    if (!pass.passes(lf, stops | (equalBits(chunk - 1, '\r') ^ lf)) &&
        !pass.take(bytes, equalBits(chunk, '\r'), lf, stops, reach)) {
      return false;
    }
  }
  return pass.end(bytes, reach);
}

__attribute__((target("avx512f,avx512bw"))) bool plainChunksAvx512(const char* bytes,
                                                                   std::size_t end,
                                                                   PlainReach& reach) {
  const __m512i cr = _mm512_set1_epi8('\r');
  const __m512i lf = _mm512_set1_epi8('\n');
  const __m512i ctrlZ = _mm512_set1_epi8(kCtrlZ);
  auto masks = [&](const char* at, std::uint64_t& crs, std::uint64_t& lfs)
      __attribute__((target("avx512f,avx512bw"))) {
    __m512i chunk = _mm512_loadu_si512(at);
    crs = _mm512_cmpeq_epi8_mask(chunk, cr);
    lfs = _mm512_cmpeq_epi8_mask(chunk, lf);
    return _mm512_testn_epi8_mask(chunk, chunk) | _mm512_cmpeq_epi8_mask(chunk, ctrlZ);
  };
  if (reach.at + 64 > end) return true;
  std::uint64_t crs;
  std::uint64_t lfs;
  std::uint64_t stops = masks(bytes + reach.at, crs, lfs);
  if (!takePlainChunk(crs, lfs, stops, reach)) return false;
  PlainPass pass(reach);
  while (pass.at + 64 <= end) {
    const char* chunk = bytes + pass.at;
    stops = masks(chunk, crs, lfs);
    std::uint64_t crBefore = _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(chunk - 1), cr);
    if (!pass.passes(lfs, stops | (crBefore ^ lfs)) && !pass.take(bytes, crs, lfs, stops, reach)) {
      return false;
    }
  }
  return pass.end(bytes, reach);
}

}  // namespace gagwit
#endif
