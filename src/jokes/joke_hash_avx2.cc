// The AVX2 unit of the joke hash: a stripe a register.

#include "jokes/joke_hash_internal.h"

#if defined(GAGWIT_BUILD_AVX2)
#include "jokes/joke_hash_x86.h"

namespace gagwit {

GAGWIT_AVX2 std::size_t addStripesAvx2(std::uint64_t* sums, const char* bytes, std::size_t stripes,
                                       std::size_t stripe) {
  __m256i held = load(sums);
  for (std::size_t i = 0; i < stripes; ++i, bytes += JokeHash::kStripe) {
    held = _mm256_add_epi64(held, stripeSum(bytes, stripe));
    if (++stripe == JokeHash::kStripesPerRound) {
      held = scrambled(sums, held);
      stripe = 0;
    }
  }
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums), held);
  return stripe;
}

}  // namespace gagwit
#endif
