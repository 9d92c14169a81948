// The x86 units that tally bytes: AVX2 in two halves of 32 bytes, AVX-512 in one vector whose
// compare results are the masks themselves. Both count with POPCNT, which every processor with
// AVX2 has.

#include "jokes/byte_tally.h"

#if defined(GAGWIT_TALLY_X86)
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

#include <algorithm>
#include <bit>

#include "text/text_lines.h"

namespace gagwit {
namespace {

#define GAGWIT_AVX2 __attribute__((target("avx2,popcnt")))

GAGWIT_AVX2 __m256i load(const char* bytes) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
}

GAGWIT_AVX2 std::uint64_t equalBits(__m256i low, __m256i high, char byte) {
  const __m256i wanted = _mm256_set1_epi8(byte);
  return static_cast<std::uint64_t>(
             static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, wanted)))) |
         static_cast<std::uint64_t>(
             static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, wanted))))
             << 32;
}

}  // namespace

// Each chunk after the first is loaded again one byte earlier, which gives the byte before each
// byte without carrying a bit from one chunk to the next; the masks found only gather.
GAGWIT_AVX2 std::size_t tallyChunksAvx2(std::string_view bytes, TallyCarry& carry,
                                        ByteTally& tally) {
  std::size_t at =
      tallyChunksPortable(bytes.substr(0, std::min<std::size_t>(64, bytes.size())), carry, tally);
  if (at == 0) return 0;
  std::uint64_t lineFeeds = 0;
  std::uint64_t stoppers = 0;
  std::uint64_t starsBeforeLf = 0;
  std::uint64_t percentsFirst = 0;
  for (; at + 64 <= bytes.size(); at += 64) {
    __m256i low = load(bytes.data() + at);
    __m256i high = load(bytes.data() + at + 32);
    __m256i lowBefore = load(bytes.data() + at - 1);
    __m256i highBefore = load(bytes.data() + at + 31);
    std::uint64_t lf = equalBits(low, high, '\n');
    lineFeeds += static_cast<std::uint64_t>(std::popcount(lf));
    stoppers |= equalBits(low, high, '\0') | equalBits(low, high, kCtrlZ);
    starsBeforeLf |= equalBits(lowBefore, highBefore, '*') & lf;
    percentsFirst |= equalBits(lowBefore, highBefore, '\n') & equalBits(low, high, '%');
  }
  tally.lineFeeds += lineFeeds;
  tally.stopper = tally.stopper || stoppers != 0;
  tally.starBeforeLf = tally.starBeforeLf || starsBeforeLf != 0;
  tally.percentFirst = tally.percentFirst || percentsFirst != 0;
  carry = {static_cast<std::uint64_t>(bytes[at - 1] == '\n'),
           static_cast<std::uint64_t>(bytes[at - 1] == '*')};
  return at;
}

__attribute__((target("avx512f,avx512bw,popcnt"))) std::size_t tallyChunksAvx512(
    std::string_view bytes, TallyCarry& carry, ByteTally& tally) {
  std::size_t at =
      tallyChunksPortable(bytes.substr(0, std::min<std::size_t>(64, bytes.size())), carry, tally);
  if (at == 0) return 0;
  const __m512i lfs = _mm512_set1_epi8('\n');
  const __m512i ctrlZ = _mm512_set1_epi8(kCtrlZ);
  const __m512i stars = _mm512_set1_epi8('*');
  const __m512i percents = _mm512_set1_epi8('%');
  std::uint64_t lineFeeds = 0;
  std::uint64_t stoppers = 0;
  std::uint64_t starsBeforeLf = 0;
  std::uint64_t percentsFirst = 0;
  for (; at + 64 <= bytes.size(); at += 64) {
    __m512i chunk = _mm512_loadu_si512(bytes.data() + at);
    __m512i before = _mm512_loadu_si512(bytes.data() + at - 1);
    std::uint64_t lf = _mm512_cmpeq_epi8_mask(chunk, lfs);
    lineFeeds += static_cast<std::uint64_t>(std::popcount(lf));
    stoppers |= _mm512_testn_epi8_mask(chunk, chunk) | _mm512_cmpeq_epi8_mask(chunk, ctrlZ);
    starsBeforeLf |= _mm512_mask_cmpeq_epi8_mask(lf, before, stars);
    percentsFirst |=
        _mm512_mask_cmpeq_epi8_mask(_mm512_cmpeq_epi8_mask(chunk, percents), before, lfs);
  }
  tally.lineFeeds += lineFeeds;
  tally.stopper = tally.stopper || stoppers != 0;
  tally.starBeforeLf = tally.starBeforeLf || starsBeforeLf != 0;
  tally.percentFirst = tally.percentFirst || percentsFirst != 0;
  carry = {static_cast<std::uint64_t>(bytes[at - 1] == '\n'),
           static_cast<std::uint64_t>(bytes[at - 1] == '*')};
  return at;
}

}  // namespace gagwit
#endif
