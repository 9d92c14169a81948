#ifndef GAGWIT_JOKES_JOKE_HASH_H_
#define GAGWIT_JOKES_JOKE_HASH_H_

// A 64-bit hash of a stream of bytes, for telling jokes apart: the same bytes give the same hash
// however they are split between calls, and different bytes give different hashes but for a
// chance of about one in 2^64 a pair.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "os/processor.h"

namespace gagwit {

// The units this build hashes with, slowest first; a hash takes the fastest of them that the
// processor has (see bestUnit).
std::span<const VectorUnit> hashUnits();

class JokeHash {
 public:
  // A hash that adds its bytes with the widest vectors the processor has.
  JokeHash();

  // Takes the next bytes of the stream.
  void add(std::string_view bytes);
  // The hash of the bytes taken so far; starts a new stream.
  std::uint64_t finish();
  // Takes `bytes` as the stream's last, and finishes it.
  std::uint64_t finishWith(std::string_view bytes);

  // The unit this hash adds its bytes with, chosen as it was made.
  VectorUnit unit() const { return unit_; }

  // The bytes a stripe takes, and the stripes between two scrambles of the sums.
  static constexpr std::size_t kStripe = 32;
  static constexpr std::size_t kStripesPerRound = 16;

  // A unit's code, as the hash's table of units holds it: how it adds whole stripes to the sums,
  // and how it adds the whole last piece of a stream (`fresh`: no byte taken before it), where it
  // has a way of its own (AVX-512), else null.
  struct Code {
    std::size_t (*addStripes)(std::uint64_t* sums, const char* bytes, std::size_t stripes,
                              std::size_t stripe);
    void (*addLast)(std::uint64_t* sums, const char* bytes, std::size_t size, std::size_t stripe,
                    bool fresh) = nullptr;
  };

 private:
  void addStripes(const char* bytes, std::size_t stripes) {
    stripe_ = code_.addStripes(sums_, bytes, stripes, stripe_);
  }
  std::uint64_t sumsHash();

  VectorUnit unit_;
  Code code_;
  std::uint64_t sums_[4] = {};
  std::uint64_t size_ = 0;     // the bytes taken
  std::size_t stripe_ = 0;     // the stripe of the round that comes next
  std::size_t heldBytes_ = 0;  // bytes of the next stripe taken already
  char held_[kStripe] = {};
};

}  // namespace gagwit

#endif  // GAGWIT_JOKES_JOKE_HASH_H_
