/*
 * Checks bitCount against std::popcount on random words and their complements, then against
 * literal counts for the empty, full and top-bit-only words.
 */
#include "base/byte_words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <random>
#include <string>

namespace gagwit {
namespace {

TEST(ByteWordsTest, BitCountCountsEveryBit) {
  std::mt19937_64 generator(37);
  for (int round = 0; round < 1000; ++round) {
    std::uint64_t word = generator() & generator();  // fewer bits, and more
    EXPECT_EQ(bitCount(word), std::popcount(word));
    EXPECT_EQ(bitCount(~word), std::popcount(~word));
  }
  // Literal counts still test something where bitCount itself calls std::popcount.
  EXPECT_EQ(bitCount(0), 0);
  EXPECT_EQ(bitCount(~std::uint64_t{0}), 64);
  EXPECT_EQ(bitCount(std::uint64_t{1} << 63), 1);
}

}  // namespace
}  // namespace gagwit
