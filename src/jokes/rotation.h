#ifndef GAGWIT_JOKES_ROTATION_H_
#define GAGWIT_JOKES_ROTATION_H_

// Every joke once, in a random order, before any joke again: the order of a cycle is a bijection
// of the joke numbers computed from a key drawn when the cycle begins, so that what a run keeps
// between runs is one short line whatever the size of the collection.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "os/system.h"

namespace gagwit {

// The key of one cycle's order: 128 bits from the system's random source.
struct RotationKey {
  std::uint64_t high = 0;
  std::uint64_t low = 0;

  friend bool operator==(const RotationKey&, const RotationKey&) = default;
};

// The order of the jokes 1 to `count` (at least 1) that `key` gives: a Feistel network over the
// next power of four at or above `count`, walked until it lands among the jokes.
class JokeOrder {
 public:
  JokeOrder(std::uint64_t count, RotationKey key);

  // The joke at `position` (1 to count); every joke stands at exactly one position.
  std::uint64_t jokeAt(std::uint64_t position) const;

 private:
  std::uint64_t permute(std::uint64_t value) const;

  std::uint64_t count_;
  RotationKey key_;
  unsigned halfBits_ = 0;  // the bits of each half of the network's values
};

// Where a rotation stands: the jokes its cycle began with, how many of them it has shown, the
// cycle's key, and the joke shown last (0 before the first).
struct RotationState {
  std::uint64_t jokes = 0;
  std::uint64_t shown = 0;
  RotationKey key;
  std::uint64_t last = 0;

  friend bool operator==(const RotationState&, const RotationState&) = default;
};

// The state as its one line of text: "gagwit-rotation 1 jokes=J shown=K key=HEX last=L" and LF,
// HEX being the key in 32 lower-case hex digits.
std::string formatRotation(const RotationState& state);

// What reading a state's text gave.
enum class RotationText {
  kState,    // a state, consistent with itself
  kDamaged,  // not a state of this format: truncated, garbage, or numbers that do not fit
  kNewer,    // the state of a newer format, which this program cannot read
};

// Reads the state in `text` into `state`.
RotationText parseRotation(std::string_view text, RotationState& state);

// A key from the system's random source. Throws RunFailure (kRandomFailed) when the source
// cannot be read.
RotationKey drawRotationKey(System& system);

// The most keys drawn for a new cycle before the source is taken for broken.
inline constexpr int kMostKeyDraws = 64;

// Moves `state` on by one joke for a collection of `jokes` jokes (at least 1) and returns the
// joke. A cycle that is complete, that began with more jokes than there are now, or that
// `fresh` is false for (no state, or a damaged one) is followed by a new cycle over all `jokes`,
// with a key from `drawKey`; for two jokes or more its first joke is not the last one shown.
// Returns 0 when `drawKey` gave kMostKeyDraws keys and none of them would do.
std::uint64_t nextInRotation(RotationState& state, bool fresh, std::uint64_t jokes,
                             const std::function<RotationKey()>& drawKey);

}  // namespace gagwit

#endif  // GAGWIT_JOKES_ROTATION_H_
