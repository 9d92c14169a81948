#include "jokes/joke_hash.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "base/byte_words.h"
#include "jokes/joke_hash_internal.h"

namespace gagwit {
namespace {

// Spreads every bit of `hash` over all of it.
constexpr std::uint64_t avalanche(std::uint64_t hash) {
  // A multiplication carries bits only upwards, and the shifts bring the high bits down again.
  // Each step can be undone, as the factors are odd, so two different inputs never meet here.
  hash = (hash ^ (hash >> 33)) * 0xff51afd7ed558ccd;
  hash = (hash ^ (hash >> 33)) * 0xc4ceb9fe1a85ec53;
  return hash ^ (hash >> 33);
}

}  // namespace

namespace {

#if defined(GAGWIT_BUILD_AVX512)
// The whole last piece of a stream: in one round where the stream is no longer (`fresh`, no byte
// taken before), as most jokes are, else stripe by stripe from `stripe`.
void addLastAvx512(std::uint64_t* sums, const char* bytes, std::size_t size, std::size_t stripe,
                   bool fresh) {
  if (fresh && size <= JokeHash::kStripesPerRound * JokeHash::kStripe) {
    addRoundAvx512(sums, bytes, size);
  } else {
    addLastStripesAvx512(sums, bytes, size, stripe);
  }
}
#endif

constexpr UnitCode<JokeHash::Code> kHashCode[] = {
    {VectorUnit::kPortable, {addStripesPortable}},
#if defined(GAGWIT_BUILD_SSE2)
    {VectorUnit::kSse2, {addStripesSse2}},
#endif
#if defined(GAGWIT_BUILD_AVX2)
    {VectorUnit::kAvx2, {addStripesAvx2}},
#endif
#if defined(GAGWIT_BUILD_AVX512)
    {VectorUnit::kAvx512, {addStripesAvx512, addLastAvx512}},
#endif
};
constexpr auto kHashUnits = unitsOf(kHashCode);

}  // namespace

std::span<const VectorUnit> hashUnits() { return kHashUnits; }

JokeHash::JokeHash() : unit_(bestUnit(kHashUnits)), code_(codeOf(kHashCode, unit_)) {}

void JokeHash::add(std::string_view bytes) {
  size_ += bytes.size();
  if (heldBytes_ > 0) {
    // With 20 bytes held and 30 arriving, 12 fill the stripe and the other 18 are held afterwards.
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
  // Fewer than 32 bytes are left, and nothing is held at this point, so they fit from the start of
  // `held_`.
  std::memcpy(held_, bytes.data(), bytes.size());
  heldBytes_ = bytes.size();
}

std::uint64_t JokeHash::finish() {
  if (heldBytes_ > 0) {
    // Without this, bytes of an earlier stripe still in `held_` would get into the hash. A stream
    // of exactly whole stripes gets no padded one.
    std::memset(held_ + heldBytes_, 0, kStripe - heldBytes_);
    addStripes(held_, 1);
  }
  return sumsHash();
}

std::uint64_t JokeHash::finishWith(std::string_view bytes) {
  if (heldBytes_ > 0) {
    add(bytes);
    return finish();
  }
  if (code_.addLast != nullptr) {
    code_.addLast(sums_, bytes.data(), bytes.size(), stripe_, size_ == 0);
    size_ += bytes.size();
    return sumsHash();
  }
  size_ += bytes.size();
  std::size_t whole = bytes.size() / kStripe;
  addStripes(bytes.data(), whole);
  if (std::size_t rest = bytes.size() % kStripe; rest != 0) {
    std::uint64_t words[4];
    lastStripe(bytes.data() + whole * kStripe, rest, bytes.size(), words);
    addStripes(reinterpret_cast<const char*>(words), 1);
  }
  return sumsHash();
}

std::uint64_t JokeHash::sumsHash() {
  // The size tells apart streams that differ only in zero bytes at the end. Each sum is mixed
  // with a key of its own, all four at once, and turned before they are joined.
  std::uint64_t hash = size_ * kHashPrime;
  for (std::size_t lane = 0; lane < 4; ++lane) {
    // The turns are 7, 23, 39 and 55 bits.
    hash ^= std::rotl((sums_[lane] ^ kHashKey[lane]) * kHashPrime, static_cast<int>(16 * lane + 7));
    sums_[lane] = 0;
  }
  size_ = 0;
  stripe_ = 0;
  heldBytes_ = 0;
  return avalanche(hash);
}

}  // namespace gagwit
