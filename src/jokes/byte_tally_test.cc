#include "jokes/byte_tally.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "testing/vector_units.h"

namespace gagwit {
namespace {

// The tally byte by byte.
ByteTally modelTally(const std::string& bytes) {
  ByteTally tally;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char byte = bytes[i];
    tally.lineFeeds += byte == '\n';
    tally.stopper = tally.stopper || byte == '\0' || byte == '\x1a';
    tally.starBeforeLf = tally.starBeforeLf || (byte == '\n' && i > 0 && bytes[i - 1] == '*');
    tally.percentFirst = tally.percentFirst || (byte == '%' && (i == 0 || bytes[i - 1] == '\n'));
  }
  return tally;
}

class ByteTallyUnitTest : public testing::VectorUnitTest {
  std::span<const VectorUnit> familyUnits() const override { return tallyUnits(); }
};
GAGWIT_TEST_EVERY_UNIT(ByteTallyUnitTest);

TEST_P(ByteTallyUnitTest, TalliesWhatTheBytesHold) {
  // Pieces of lengths around the chunk, of the bytes the tally looks for, each now and then at
  // any place, across the chunks' edges too.
  std::mt19937 generator(41);
  for (int round = 0; round < 4000; ++round) {
    std::string bytes(generator() % 300, 'x');
    for (char& c : bytes) {
      if (generator() % 8 == 0) c = "\n\n\r*%\0\x1a"[generator() % 7];
    }
    ByteTally expected = modelTally(bytes);
    ByteTally tally = tallyBytes(bytes);
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_EQ(tally.lineFeeds, expected.lineFeeds);
    ASSERT_EQ(tally.stopper, expected.stopper);
    ASSERT_EQ(tally.starBeforeLf, expected.starBeforeLf);
    ASSERT_EQ(tally.percentFirst, expected.percentFirst);
  }
}

}  // namespace
}  // namespace gagwit
