// The AVX-512 unit of the joke hash: two stripes a register, the last loaded with a mask.

#include "jokes/joke_hash_internal.h"

#if defined(GAGWIT_BUILD_AVX512)
#include <algorithm>

#include "jokes/joke_hash_x86.h"

namespace gagwit {
namespace {

// What the 64 bytes `words`, stripes `stripe` and `stripe + 1` of their round, add to the sums of
// each stripe's lanes.
GAGWIT_AVX512_BYTES __m512i pairSum(__m512i words, std::size_t stripe) {
  __m512i keys = _mm512_inserti64x4(_mm512_castsi256_si512(load(&kHashKey[stripe])),
                                    load(&kHashKey[stripe + 1]), 1);
  __m512i mixed = _mm512_xor_si512(words, keys);
  __m512i product = _mm512_mul_epu32(mixed, _mm512_srli_epi64(mixed, 32));
  return _mm512_add_epi64(product, _mm512_shuffle_epi32(words, static_cast<_MM_PERM_ENUM>(0x4e)));
}

// The sums of two stripes' lanes, each lane of the one added to the same lane of the other.
GAGWIT_AVX512_BYTES __m256i pairAdded(__m512i pairSums) {
  return _mm256_add_epi64(_mm512_castsi512_si256(pairSums), _mm512_extracti64x4_epi64(pairSums, 1));
}

}  // namespace

// Pairs of stripes from an even stripe of the round on; a stripe alone as AVX2 takes it.
GAGWIT_AVX512_BYTES std::size_t addStripesAvx512(std::uint64_t* sums, const char* bytes,
                                                 std::size_t stripes, std::size_t stripe) {
  __m256i held = load(sums);
  std::size_t i = 0;
  while (i < stripes) {
    std::size_t pairs = std::min((stripes - i) / 2, (JokeHash::kStripesPerRound - stripe) / 2);
    if (stripe % 2 != 0 || pairs == 0) {
      held = _mm256_add_epi64(held, stripeSum(bytes, stripe));
      bytes += JokeHash::kStripe;
      ++i;
      ++stripe;
    } else {
      __m512i pairSums = _mm512_setzero_si512();
      for (std::size_t pair = 0; pair < pairs; ++pair, bytes += 2 * JokeHash::kStripe) {
        pairSums = _mm512_add_epi64(pairSums, pairSum(_mm512_loadu_si512(bytes), stripe));
        stripe += 2;
      }
      i += 2 * pairs;
      held = _mm256_add_epi64(held, pairAdded(pairSums));
    }
    if (stripe == JokeHash::kStripesPerRound) {
      held = scrambled(sums, held);
      stripe = 0;
    }
  }
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums), held);
  return stripe;
}

// The last stripe's bytes are loaded with a mask, which leaves the rest zero.
GAGWIT_AVX512_BYTES std::size_t addLastStripesAvx512(std::uint64_t* sums, const char* bytes,
                                                     std::size_t size, std::size_t stripe) {
  std::size_t whole = size / JokeHash::kStripe;
  stripe = addStripesAvx512(sums, bytes, whole, stripe);
  std::size_t rest = size % JokeHash::kStripe;
  if (rest == 0) return stripe;
  alignas(32) std::uint64_t words[4];
  __mmask32 kept = static_cast<__mmask32>((std::uint64_t{1} << rest) - 1);
  _mm256_store_si256(reinterpret_cast<__m256i*>(words),
                     _mm256_maskz_loadu_epi8(kept, bytes + whole * JokeHash::kStripe));
  return addStripesAvx512(sums, reinterpret_cast<const char*>(words), 1, stripe);
}

GAGWIT_AVX512_BYTES void addRoundAvx512(std::uint64_t* sums, const char* bytes, std::size_t size) {
  constexpr std::size_t kPairBytes = 2 * JokeHash::kStripe;
  std::size_t stripes = (size + JokeHash::kStripe - 1) / JokeHash::kStripe;
  __m512i pairSums = _mm512_setzero_si512();
  std::size_t pairs = (size + kPairBytes - 1) / kPairBytes;
  for (std::size_t pair = 0; pair < pairs; ++pair) {
    std::size_t at = pair * kPairBytes;
    std::size_t left = size - at;
    __mmask64 kept = left >= kPairBytes ? ~__mmask64{0} : (__mmask64{1} << left) - 1;
    __m512i words = _mm512_maskz_loadu_epi8(kept, bytes + at);
    // The lanes of the stripes of the pair that the stream reaches: the first, or both.
    std::size_t reached = std::min(stripes - 2 * pair, std::size_t{2});
    auto lanes = static_cast<__mmask8>((1u << (4 * reached)) - 1);
    pairSums = _mm512_mask_add_epi64(pairSums, lanes, pairSums, pairSum(words, 2 * pair));
  }
  // Not added to the sums held, which are zero: loading them whole, just after they were cleared
  // a word at a time, would wait for those stores to land.
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums), pairAdded(pairSums));
  if (stripes == JokeHash::kStripesPerRound) scrambleSums(sums);
}

}  // namespace gagwit
#endif
