#include "jokes/repeated_hashes.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace gagwit {
namespace {

// The groups, by a hash's top 8 bits: a full table of jokes gives each about 8,192 hashes, whose
// set below (16,384 slots, 128 KiB) stays in the processor's second-level cache.
constexpr unsigned kGroupBits = 8;
constexpr std::size_t kGroups = std::size_t{1} << kGroupBits;
// Larger groups than this, which only many copies of a few jokes make, are sorted instead.
constexpr std::size_t kLargestSetGroup = std::size_t{1} << 16;

std::size_t groupOf(std::uint64_t hash) {
  return static_cast<std::size_t>(hash >> (64 - kGroupBits));
}

// The hashes of one group seen so far, in a table of open addressing at most half full. Its empty
// slots hold a hash of another group, which no hash looked up in it equals.
class HashSet {
 public:
  // Empties the set for `size` hashes of group `group`.
  void clear(std::size_t group, std::size_t size) {
    std::size_t slots = 16;
    while (slots < 2 * size) slots *= 2;
    empty_ = static_cast<std::uint64_t>(group ^ (kGroups - 1)) << (64 - kGroupBits);
    slots_.assign(slots, empty_);
    mask_ = slots - 1;
  }

  // Adds `hash`; says whether it was there already.
  bool addWasThere(std::uint64_t hash) {
    // The slot to look from, from all of the hash's bits.
    std::size_t slot = static_cast<std::size_t>((hash * 0x9e3779b97f4a7c15) >> 32) & mask_;
    while (slots_[slot] != empty_) {
      if (slots_[slot] == hash) return true;
      slot = (slot + 1) & mask_;
    }
    slots_[slot] = hash;
    return false;
  }

 private:
  std::vector<std::uint64_t> slots_;
  std::uint64_t empty_ = 0;
  std::size_t mask_ = 0;
};

// Adds the hashes that `group` holds more than once to `repeated`, each once, in order; the
// group's order may change.
void addRepeated(std::uint64_t* group, std::size_t size, std::size_t groupNumber, HashSet& set,
                 std::vector<std::uint64_t>& repeated) {
  auto before = static_cast<std::ptrdiff_t>(repeated.size());
  if (size > kLargestSetGroup) {
    std::sort(group, group + size);
    for (std::size_t i = 1; i < size; ++i) {
      bool second = group[i] == group[i - 1] && (i == 1 || group[i - 2] != group[i]);
      if (second) repeated.push_back(group[i]);
    }
    return;
  }
  set.clear(groupNumber, size);
  for (std::size_t i = 0; i < size; ++i) {
    if (set.addWasThere(group[i])) repeated.push_back(group[i]);
  }
  // A hash seen more than twice was added each time after its first.
  std::sort(repeated.begin() + before, repeated.end());
  repeated.erase(std::unique(repeated.begin() + before, repeated.end()), repeated.end());
}

}  // namespace

std::vector<std::uint64_t> repeatedHashes(const std::vector<std::uint64_t>& hashes) {
  std::array<std::size_t, kGroups + 1> starts{};
  for (std::uint64_t hash : hashes) ++starts[groupOf(hash) + 1];
  for (std::size_t g = 1; g <= kGroups; ++g) starts[g] += starts[g - 1];
  std::vector<std::uint64_t> grouped(hashes.size());
  std::array<std::size_t, kGroups> next;
  std::copy(starts.begin(), starts.end() - 1, next.begin());
  for (std::uint64_t hash : hashes) grouped[next[groupOf(hash)]++] = hash;

  std::vector<std::uint64_t> repeated;
  HashSet set;
  for (std::size_t g = 0; g < kGroups; ++g) {
    addRepeated(grouped.data() + starts[g], starts[g + 1] - starts[g], g, set, repeated);
  }
  return repeated;
}

}  // namespace gagwit
