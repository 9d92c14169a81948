// The portable unit of the joke hash: a word at a time.

#include "base/byte_words.h"
#include "jokes/joke_hash_internal.h"

namespace gagwit {

std::size_t addStripesPortable(std::uint64_t* sums, const char* bytes, std::size_t stripes,
                               std::size_t stripe) {
  for (std::size_t i = 0; i < stripes; ++i, bytes += JokeHash::kStripe) {
    for (std::size_t lane = 0; lane < 4; ++lane) {
      std::uint64_t word = loadWord(bytes + 8 * lane);
      std::uint64_t mixed = word ^ kHashKey[stripe + lane];
      sums[lane ^ 1] += word;
      sums[lane] += (mixed & 0xffffffff) * (mixed >> 32);
    }
    if (++stripe == JokeHash::kStripesPerRound) {
      scrambleSums(sums);
      stripe = 0;
    }
  }
  return stripe;
}

}  // namespace gagwit
