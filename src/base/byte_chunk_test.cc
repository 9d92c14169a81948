#include "base/byte_chunk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "text/foreign_bytes.h"

namespace gagwit {
namespace {

// The searches in words of plain C++ and in the baseline's registers, which are the same words
// where the build has no baseline: each is built and tried on every processor.
template <class Parts>
class ByteChunkTest : public ::testing::Test {};

struct PartsName {
  template <class Parts>
  static std::string GetName(int) {
    return std::is_same_v<Parts, WordParts> ? "Words" : "Baseline";
  }
};

using AllParts = ::testing::Types<WordParts, BaselineParts>;
TYPED_TEST_SUITE(ByteChunkTest, AllParts, PartsName);

// Bytes often of those looked for, their neighbours, the ends of the printable ones, and bytes of
// 128 and above.
std::string randomBytes(std::mt19937& generator, std::size_t length) {
  static constexpr char kAlphabet[] = {'\n',   '\n', '\r', '\0',   '\x1a', '\x0b', '\x09',
                                       '\x1f', ' ',  '~',  '\x7f', '\x80', '\x8a', '\xff',
                                       'x',    '@',  '|',  '%',    '\x01', '\x1b'};
  std::string bytes(length, 'x');
  for (char& c : bytes) {
    if (generator() % 4 == 0) c = kAlphabet[generator() % std::size(kAlphabet)];
  }
  return bytes;
}

TYPED_TEST(ByteChunkTest, CountByteCountsEveryByteWhereverItStands) {
  std::mt19937 generator(3);
  // Lengths around the chunks, of bytes that are often the one counted.
  for (std::size_t length : {0, 1, 7, 8, 9, 15, 16, 17, 63, 64, 65, 4096, 10000}) {
    for (int round = 0; round < 20; ++round) {
      std::string bytes = randomBytes(generator, length);
      for (char wanted : {'\n', '\0', '\xff'}) {
        SCOPED_TRACE("length " + std::to_string(length) + ", byte " + std::to_string(int{wanted}));
        EXPECT_EQ(countByte<TypeParam>(bytes, wanted),
                  static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), wanted)));
      }
    }
  }
  std::string all(100000, '\n');
  EXPECT_EQ(countByte<TypeParam>(all, '\n'), all.size());
}

TYPED_TEST(ByteChunkTest, FindAnyFindsTheFirstOfThree) {
  std::mt19937 generator(5);
  for (int round = 0; round < 3000; ++round) {
    std::string bytes = randomBytes(generator, generator() % 90);
    std::size_t from = bytes.empty() ? 0 : generator() % bytes.size();
    std::size_t end = from + generator() % (bytes.size() - from + 1);
    std::size_t expected = from;
    while (expected < end && bytes[expected] != '\r' && bytes[expected] != '\0' &&
           bytes[expected] != '\x1a') {
      ++expected;
    }
    ASSERT_EQ(findAny<TypeParam>(bytes.data(), from, end, '\r', '\0', '\x1a'), expected)
        << "round " << round;
  }
}

TYPED_TEST(ByteChunkTest, HoldsUnprintableSeesEveryByteOfALine) {
  std::mt19937 generator(7);
  for (int round = 0; round < 3000; ++round) {
    std::string line(16 + generator() % 60, 'p');
    // One byte or none of those that are not printable ASCII, anywhere, the last sixteen too.
    static constexpr char kOdd[] = {'\x1f', '\x7f', '\x80', '\xff', '\t', '\0'};
    static constexpr char kPlain[] = {' ', '~', 'a', '@'};
    bool odd = generator() % 2 == 0;
    std::size_t at = generator() % line.size();
    line[at] = odd ? kOdd[generator() % std::size(kOdd)] : kPlain[generator() % std::size(kPlain)];
    ASSERT_EQ(holdsUnprintable<TypeParam>(line), odd) << "round " << round << ", at " << at;
  }
}

// What the import's line reader notes of sixteen bytes, against each byte as it is.
TYPED_TEST(ByteChunkTest, ForeignMasksNoteEachByteAsTheReaderDoes) {
  std::mt19937 generator(11);
  for (int round = 0; round < 3000; ++round) {
    std::string bytes = randomBytes(generator, 16);
    ForeignMasks expected{};
    for (std::size_t i = 0; i < 16; ++i) {
      auto byte = static_cast<unsigned char>(bytes[i]);
      std::uint64_t bit = std::uint64_t{1} << i;
      bool ends = byte == '\n' || byte == '\r' || byte == 0x1a;
      if (ends) expected.ends |= bit;
      if (byte >= 0x80) expected.high |= bit;
      if ((byte < 0x20 && byte != '\t' && byte != 0x1b && !ends) || byte == 0x7f) {
        expected.control |= bit;
      }
      if (startsCode(static_cast<char>(byte))) expected.codes |= bit;
    }
    ForeignMasks masks = foreignMasks<TypeParam>(bytes.data());
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_EQ(masks.ends, expected.ends);
    ASSERT_EQ(masks.high, expected.high);
    ASSERT_EQ(masks.control, expected.control);
    ASSERT_EQ(masks.codes, expected.codes);
  }
}

}  // namespace
}  // namespace gagwit
