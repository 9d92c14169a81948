#include "jokes/fingerprint_set.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

namespace gagwit {
namespace {

// The set holds what a std::set holds, through every table's growth, with fingerprints that
// crowd one table and ones spread over all.
TEST(FingerprintSetTest, HoldsEachFingerprintOnce) {
  FingerprintSet set;
  std::set<std::uint64_t> model;
  std::uint64_t state = 20270102;
  for (int i = 0; i < 100000; ++i) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    // Half of them in one table (the same top byte), and some again.
    std::uint64_t fingerprint = i % 2 == 0 ? (state >> 8) : state;
    if (i % 7 == 0) fingerprint = i / 7;
    // 0 stands for no fingerprint in the tables, and is kept as 1.
    bool added = model.insert(fingerprint == 0 ? 1 : fingerprint).second;
    ASSERT_EQ(set.insert(fingerprint), added) << i;
  }
  EXPECT_EQ(set.size(), model.size());
  EXPECT_FALSE(set.insert(0));  // 0 was inserted for i = 0
  EXPECT_TRUE(set.insert(~std::uint64_t{0}));
}

}  // namespace
}  // namespace gagwit
