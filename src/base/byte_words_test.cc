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

TEST(ByteWordsTest, HoldsPairFindsAPairWhereverItStands) {
  // One pair at each place of texts about as long as one to three blocks, among bytes that are
  // the pair's, the other way round, and their neighbours of 128 and above.
  for (std::size_t length : {2, 8, 9, 10, 16, 17, 18, 33, 40}) {
    std::string plain(length, 'x');
    for (std::size_t i = 0; i < length; ++i) plain[i] = "\n\n**x\xaa\x8a"[i % 7];
    SCOPED_TRACE("length " + std::to_string(length));
    EXPECT_FALSE(holdsPair(plain, '*', '\n'));
    for (std::size_t at = 0; at + 1 < length; ++at) {
      std::string bytes = plain;
      bytes[at] = '*';
      bytes[at + 1] = '\n';
      EXPECT_TRUE(holdsPair(bytes, '*', '\n')) << "at " << at;
      EXPECT_FALSE(holdsPair(std::string_view(bytes).substr(at + 1), '*', '\n'));
    }
  }
  EXPECT_FALSE(holdsPair("", '*', '\n'));
  EXPECT_TRUE(holdsPair("\xaa\x8a", '\xaa', '\x8a'));
}

}  // namespace
}  // namespace gagwit
