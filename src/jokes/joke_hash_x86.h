#ifndef GAGWIT_JOKES_JOKE_HASH_X86_H_
#define GAGWIT_JOKES_JOKE_HASH_X86_H_

// For the AVX2 and AVX-512 units of the joke hash only: a stripe in one AVX2 register, which the
// AVX-512 unit takes for a stripe alone too.

#include "base/x86_vectors.h"
#include "jokes/joke_hash_internal.h"

namespace gagwit {

GAGWIT_AVX2 inline __m256i load(const void* at) {
  return _mm256_loadu_si256(static_cast<const __m256i*>(at));
}

// What the stripe at `bytes`, stripe `stripe` of its round, adds to the sums.
GAGWIT_AVX2 inline __m256i stripeSum(const char* bytes, std::size_t stripe) {
  __m256i words = load(bytes);
  __m256i mixed = _mm256_xor_si256(words, load(&kHashKey[stripe]));
  __m256i product = _mm256_mul_epu32(mixed, _mm256_srli_epi64(mixed, 32));
  return _mm256_add_epi64(product, _mm256_shuffle_epi32(words, _MM_SHUFFLE(1, 0, 3, 2)));
}

// Ends a round: the sums, scrambled.
GAGWIT_AVX2 inline __m256i scrambled(std::uint64_t* sums, __m256i held) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums), held);
  scrambleSums(sums);
  return load(sums);
}

}  // namespace gagwit

#endif  // GAGWIT_JOKES_JOKE_HASH_X86_H_
