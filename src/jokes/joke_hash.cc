#include "jokes/joke_hash.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/byte_words.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gagwit {
namespace {

// Keys mixed into the words: a stripe's lane i takes key `stripe + i`, so that moving a word to
// another place in the round changes what it adds; the last four scramble the sums.
constexpr std::size_t kKeys = JokeHash::kStripesPerRound + 4;

constexpr std::array<std::uint64_t, kKeys> makeKeys() {
  std::array<std::uint64_t, kKeys> keys{};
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

constexpr std::array<std::uint64_t, kKeys> kKey = makeKeys();

constexpr std::uint64_t kPrime = 0x9e3779b185ebca87;

// Spreads every bit of `hash` over all of it.
constexpr std::uint64_t avalanche(std::uint64_t hash) {
  hash = (hash ^ (hash >> 33)) * 0xff51afd7ed558ccd;
  hash = (hash ^ (hash >> 33)) * 0xc4ceb9fe1a85ec53;
  return hash ^ (hash >> 33);
}

}  // namespace

// Each word adds the product of its halves, mixed with its key, to its lane's sum, and itself to
// the neighbour's, so that a word whose mixed half is zero still counts. The sums stay in
// registers from one stripe to the next.
void JokeHash::addStripes(const char* bytes, std::size_t stripes) {
#if defined(__SSE2__)
  auto lanes = [](const void* at) { return _mm_loadu_si128(static_cast<const __m128i*>(at)); };
  __m128i sums[2] = {lanes(&sums_[0]), lanes(&sums_[2])};
  std::size_t stripe = stripe_;
  for (std::size_t i = 0; i < stripes; ++i, bytes += kStripe) {
    for (std::size_t half = 0; half < 2; ++half) {
      __m128i words = lanes(bytes + 16 * half);
      __m128i mixed = _mm_xor_si128(words, lanes(&kKey[stripe + 2 * half]));
      __m128i product = _mm_mul_epu32(mixed, _mm_srli_epi64(mixed, 32));
      __m128i swapped = _mm_shuffle_epi32(words, _MM_SHUFFLE(1, 0, 3, 2));
      sums[half] = _mm_add_epi64(sums[half], _mm_add_epi64(product, swapped));
    }
    if (++stripe == kStripesPerRound) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(&sums_[0]), sums[0]);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(&sums_[2]), sums[1]);
      scramble();
      stripe = 0;
      sums[0] = lanes(&sums_[0]);
      sums[1] = lanes(&sums_[2]);
    }
  }
  stripe_ = stripe;
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&sums_[0]), sums[0]);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&sums_[2]), sums[1]);
#else
  for (std::size_t i = 0; i < stripes; ++i, bytes += kStripe) {
    for (std::size_t lane = 0; lane < 4; ++lane) {
      std::uint64_t word = loadWord(bytes + 8 * lane);
      std::uint64_t mixed = word ^ kKey[stripe_ + lane];
      sums_[lane ^ 1] += word;
      sums_[lane] += (mixed & 0xffffffff) * (mixed >> 32);
    }
    if (++stripe_ == kStripesPerRound) scramble();
  }
#endif
}

void JokeHash::scramble() {
  for (std::size_t lane = 0; lane < 4; ++lane) {
    std::uint64_t sum = sums_[lane];
    sums_[lane] = (sum ^ (sum >> 47) ^ kKey[kStripesPerRound + lane]) * kPrime;
  }
  stripe_ = 0;
}

void JokeHash::add(std::string_view bytes) {
  size_ += bytes.size();
  if (heldBytes_ > 0) {
    std::size_t taken = std::min(bytes.size(), kStripe - heldBytes_);
    std::memcpy(held_ + heldBytes_, bytes.data(), taken);
    heldBytes_ += taken;
    bytes.remove_prefix(taken);
    if (heldBytes_ < kStripe) return;
    addStripes(held_, 1);
    heldBytes_ = 0;
  }
  std::size_t whole = bytes.size() / kStripe;
  addStripes(bytes.data(), whole);
  bytes.remove_prefix(whole * kStripe);
  std::memcpy(held_, bytes.data(), bytes.size());
  heldBytes_ = bytes.size();
}

std::uint64_t JokeHash::finish() {
  if (heldBytes_ > 0) {
    std::memset(held_ + heldBytes_, 0, kStripe - heldBytes_);
    addStripes(held_, 1);
  }
  // The size tells apart streams that differ only in zero bytes at the end.
  std::uint64_t hash = size_ * kPrime;
  for (std::uint64_t& sum : sums_) {
    hash = (hash ^ sum) * kPrime;
    hash ^= hash >> 29;
    sum = 0;
  }
  size_ = 0;
  stripe_ = 0;
  heldBytes_ = 0;
  return avalanche(hash);
}

}  // namespace gagwit
