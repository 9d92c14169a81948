#include "base/byte_words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <random>
#include <string>

namespace gagwit {
namespace {

TEST(ByteWordsTest, CountByteCountsEveryByteWhereverItStands) {
  std::mt19937 generator(3);
  // Lengths around the blocks of eight and sixteen and the 255 blocks a count adds at once, of
  // bytes that are often the one counted, its neighbours and bytes of 128 and above.
  const char alphabet[] = {'\n', '\n', '\x0b', '\x09', '\0', '\x8a', '\xff', 'x'};
  for (std::size_t length : {0, 1, 7, 8, 9, 15, 16, 17, 31, 33, 4079, 4080, 4081, 4096, 10000}) {
    for (int round = 0; round < 20; ++round) {
      std::string bytes(length, 'x');
      for (char& c : bytes) c = alphabet[generator() % std::size(alphabet)];
      for (char wanted : {'\n', '\0', '\xff'}) {
        SCOPED_TRACE("length " + std::to_string(length) + ", byte " + std::to_string(int{wanted}));
        EXPECT_EQ(countByte(bytes, wanted),
                  static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), wanted)));
      }
    }
  }
  std::string all(100000, '\n');
  EXPECT_EQ(countByte(all, '\n'), all.size());
}

TEST(ByteWordsTest, BitCountCountsEveryBit) {
  std::mt19937_64 generator(37);
  for (int round = 0; round < 1000; ++round) {
    std::uint64_t word = generator() & generator();  // fewer bits, and more
    EXPECT_EQ(bitCount(word), std::popcount(word));
    EXPECT_EQ(bitCount(~word), std::popcount(~word));
  }
  EXPECT_EQ(bitCount(0), 0);
  EXPECT_EQ(bitCount(~std::uint64_t{0}), 64);
  EXPECT_EQ(bitCount(std::uint64_t{1} << 63), 1);
}

}  // namespace
}  // namespace gagwit
