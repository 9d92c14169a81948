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
  hash = (hash ^ (hash >> 33)) * 0xff51afd7ed558ccd;
  hash = (hash ^ (hash >> 33)) * 0xc4ceb9fe1a85ec53;
  return hash ^ (hash >> 33);
}

}  // namespace

namespace {

constexpr VectorUnit kHashUnits[] = {
    VectorUnit::kPortable,
#if defined(__SSE2__)
    VectorUnit::kSse2,
#endif
#if defined(GAGWIT_HASH_X86)
    VectorUnit::kAvx2,
    VectorUnit::kAvx512,
#endif
};

}  // namespace

std::span<const VectorUnit> hashUnits() { return kHashUnits; }

JokeHash::JokeHash() : unit_(bestUnit(kHashUnits)) {}

std::size_t JokeHash::addStripes(const char* bytes, std::size_t stripes) {
  switch (unit_) {
#if defined(GAGWIT_HASH_X86)
    case VectorUnit::kAvx512:
      return stripe_ = addStripesAvx512(sums_, bytes, stripes, stripe_);
    case VectorUnit::kAvx2:
      return stripe_ = addStripesAvx2(sums_, bytes, stripes, stripe_);
#endif
#if defined(__SSE2__)
    case VectorUnit::kSse2:
      return stripe_ = addStripesSse2(sums_, bytes, stripes, stripe_);
#endif
    default:
      return stripe_ = addStripesPortable(sums_, bytes, stripes, stripe_);
  }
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
  return sumsHash();
}

std::uint64_t JokeHash::finishWith(std::string_view bytes) {
  if (heldBytes_ > 0) {
    add(bytes);
    return finish();
  }
#if defined(GAGWIT_HASH_X86)
  if (unit_ == VectorUnit::kAvx512) {
    if (size_ == 0 && bytes.size() <= kStripesPerRound * kStripe) {
      addRoundAvx512(sums_, bytes.data(), bytes.size());
    } else {
      stripe_ = addLastStripesAvx512(sums_, bytes.data(), bytes.size(), stripe_);
    }
    size_ += bytes.size();
    return sumsHash();
  }
#endif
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
    hash ^= std::rotl((sums_[lane] ^ kHashKey[lane]) * kHashPrime, static_cast<int>(16 * lane + 7));
    sums_[lane] = 0;
  }
  size_ = 0;
  stripe_ = 0;
  heldBytes_ = 0;
  return avalanche(hash);
}

}  // namespace gagwit
