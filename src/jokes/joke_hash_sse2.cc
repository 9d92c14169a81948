// The SSE2 unit of the joke hash, which every x86-64 processor has.

#include "jokes/joke_hash_internal.h"

#if defined(GAGWIT_BUILD_SSE2)
#include <emmintrin.h>

namespace gagwit {

// Two lanes a register; the sums stay in registers from one stripe to the next.
std::size_t addStripesSse2(std::uint64_t* sums, const char* bytes, std::size_t stripes,
                           std::size_t stripe) {
  auto lanes = [](const void* at) { return _mm_loadu_si128(static_cast<const __m128i*>(at)); };
  auto store = [sums](__m128i low, __m128i high) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sums), low);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + 2), high);
  };
  __m128i held[2] = {lanes(sums), lanes(sums + 2)};
  for (std::size_t i = 0; i < stripes; ++i, bytes += JokeHash::kStripe) {
    for (std::size_t half = 0; half < 2; ++half) {
      __m128i words = lanes(bytes + 16 * half);
      __m128i mixed = _mm_xor_si128(words, lanes(&kHashKey[stripe + 2 * half]));
      __m128i product = _mm_mul_epu32(mixed, _mm_srli_epi64(mixed, 32));
      __m128i swapped = _mm_shuffle_epi32(words, _MM_SHUFFLE(1, 0, 3, 2));
      held[half] = _mm_add_epi64(held[half], _mm_add_epi64(product, swapped));
    }
    if (++stripe == JokeHash::kStripesPerRound) {
      store(held[0], held[1]);
      scrambleSums(sums);
      stripe = 0;
      held[0] = lanes(sums);
      held[1] = lanes(sums + 2);
    }
  }
  store(held[0], held[1]);
  return stripe;
}

}  // namespace gagwit
#endif
