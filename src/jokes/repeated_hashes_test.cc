#include "jokes/repeated_hashes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace gagwit {
namespace {

// What repeatedHashes should find: the hashes equal to the one before them once sorted.
std::vector<std::uint64_t> repeatedBySorting(std::vector<std::uint64_t> hashes) {
  std::sort(hashes.begin(), hashes.end());
  std::vector<std::uint64_t> repeated;
  for (std::size_t i = 1; i < hashes.size(); ++i) {
    if (hashes[i] == hashes[i - 1] && (repeated.empty() || repeated.back() != hashes[i])) {
      repeated.push_back(hashes[i]);
    }
  }
  return repeated;
}

TEST(RepeatedHashesTest, FindsEachHashHeldMoreThanOnce) {
  struct Case {
    const char* name;
    std::size_t count;
    std::uint64_t fixedBits;  // bits every hash of the case has cleared, to crowd them together
    int copiesInTen;          // how many hashes in ten copy an earlier one
  };
  const Case cases[] = {
      {"none", 0, 0, 0},
      {"one", 1, 0, 0},
      {"spread, no copies", 50'000, 0, 0},
      {"spread, many copies", 50'000, 0, 3},
      {"alike in their low bits", 20'000, 0x0000'ffff'ffff'ff00, 2},
      {"all of one group", 20'000, 0xff00'0000'0000'0000, 2},
      // More than a set takes at once: the group is sorted instead.
      {"a group too large for its set", 150'000, 0xff00'0000'0000'0000, 2},
      {"nearly all copies of a few", 150'000, 0xffff'ffff'ffff'fff0, 0},
  };
  for (const Case& c : cases) {
    std::mt19937_64 generator(c.count);
    std::vector<std::uint64_t> hashes;
    for (std::size_t i = 0; i < c.count; ++i) {
      bool copy = !hashes.empty() && static_cast<int>(generator() % 10) < c.copiesInTen;
      hashes.push_back(copy ? hashes[generator() % hashes.size()] : generator() & ~c.fixedBits);
    }
    // Twice each the hashes that the empty slots of two groups hold, and one thrice.
    for (std::uint64_t hash : {std::uint64_t{0}, std::uint64_t{0xff} << 56, std::uint64_t{1}}) {
      for (int copies = hash == 1 ? 3 : 2; copies > 0; --copies) {
        auto place = static_cast<std::ptrdiff_t>(generator() % (hashes.size() + 1));
        hashes.insert(hashes.begin() + place, hash);
      }
    }
    EXPECT_EQ(repeatedHashes(hashes), repeatedBySorting(hashes)) << c.name;
  }
}

}  // namespace
}  // namespace gagwit
