#ifndef GAGWIT_JOKES_JOKE_HASH_INTERNAL_H_
#define GAGWIT_JOKES_JOKE_HASH_INTERNAL_H_

// The parts of the joke hash that its units share: joke_hash.cc dispatches to one unit per file,
// joke_hash_portable.cc, joke_hash_sse2.cc, joke_hash_avx2.cc and joke_hash_avx512.cc. Only their
// sources and tests include it.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "base/byte_words.h"
#include "base/vector_build.h"
#include "jokes/joke_hash.h"

namespace gagwit {

// Keys mixed into the words: a stripe's lane i takes key `stripe + i`, so that moving a word to
// another place in the round changes what it adds; the last four scramble the sums.
inline constexpr std::size_t kHashKeys = JokeHash::kStripesPerRound + 4;

constexpr std::array<std::uint64_t, kHashKeys> makeHashKeys() {
  std::array<std::uint64_t, kHashKeys> keys{};
  std::uint64_t state = 0x6a09e667f3bcc909;
  for (std::uint64_t& key : keys) {
    // splitmix64: well spread words from a counter.
    state += 0x9e3779b97f4a7c15;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
    z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
    key = z ^ (z >> 31);
  }
  return keys;
}

inline constexpr std::array<std::uint64_t, kHashKeys> kHashKey = makeHashKeys();
inline constexpr std::uint64_t kHashPrime = 0x9e3779b185ebca87;

// Mixes the sums at the end of a round, so that what a word adds depends on its round too.
inline void scrambleSums(std::uint64_t* sums) {
  for (std::size_t lane = 0; lane < 4; ++lane) {
    std::uint64_t sum = sums[lane];
    sums[lane] = (sum ^ (sum >> 47) ^ kHashKey[JokeHash::kStripesPerRound + lane]) * kHashPrime;
  }
}

// The units: each adds `stripes` stripes at `bytes` to the four `sums`, the first being stripe
// `stripe` of its round, and returns the stripe of the round that comes next. All give the same
// sums. Each word adds the product of its halves, mixed with its key, to its lane's sum, and
// itself to the neighbour's, so that a word whose mixed half is zero still counts.
std::size_t addStripesPortable(std::uint64_t* sums, const char* bytes, std::size_t stripes,
                               std::size_t stripe);
#if defined(GAGWIT_BUILD_SSE2)
std::size_t addStripesSse2(std::uint64_t* sums, const char* bytes, std::size_t stripes,
                           std::size_t stripe);
#endif
#if defined(GAGWIT_BUILD_AVX2)
std::size_t addStripesAvx2(std::uint64_t* sums, const char* bytes, std::size_t stripes,
                           std::size_t stripe);
#endif
#if defined(GAGWIT_BUILD_AVX512)
std::size_t addStripesAvx512(std::uint64_t* sums, const char* bytes, std::size_t stripes,
                             std::size_t stripe);
// All of bytes[0, size), the last stripe padded with zero bytes, as addStripes would add them.
std::size_t addLastStripesAvx512(std::uint64_t* sums, const char* bytes, std::size_t size,
                                 std::size_t stripe);
// The sums of the whole stream bytes[0, size) of one round at most, which most jokes are, into
// `sums`: pairs of stripes, the last loaded with a mask, and no branch on whether a stripe is
// left alone, which a joke's size decides.
// REQUIRES: size <= kStripesPerRound * kStripe
void addRoundAvx512(std::uint64_t* sums, const char* bytes, std::size_t size);
#endif

// The stripe of the last `rest` bytes (1 to 31) at `tail`, padded with zero bytes, into `words`;
// `size` bytes end where the tail ends, `rest` of them at least.
inline void lastStripe(const char* tail, std::size_t rest, std::size_t size,
                       std::uint64_t (&words)[4]) {
  std::size_t full = rest / 8;
  for (std::size_t i = 0; i < 4; ++i) words[i] = i < full ? loadWord(tail + 8 * i) : 0;
  std::size_t part = rest % 8;
  if (part == 0) return;
  if (size >= 8) {
    // The eight bytes that end with the tail, less those before the part.
    std::uint64_t last = loadWord(tail + rest - 8);
    unsigned shift = static_cast<unsigned>(8 * (8 - part));
    words[full] = std::endian::native == std::endian::little ? last >> shift : last << shift;
  } else {
    char bytes[8] = {};
    for (std::size_t i = 0; i < part; ++i) bytes[i] = tail[8 * full + i];
    words[full] = loadWord(bytes);
  }
}

}  // namespace gagwit

#endif  // GAGWIT_JOKES_JOKE_HASH_INTERNAL_H_
