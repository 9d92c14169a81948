#include "text/plain_lines.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "testing/vector_units.h"
#include "text/text_lines.h"

namespace gagwit {
namespace {

// The end of the plain lines, a line at a time.
std::size_t modelEnd(const std::string& bytes, std::size_t from, std::size_t end,
                     std::size_t longest) {
  std::size_t start = from;
  for (;;) {
    std::size_t at = start;
    while (at < end && bytes[at] != '\r' && bytes[at] != '\n' && bytes[at] != '\0' &&
           bytes[at] != kCtrlZ) {
      ++at;
    }
    if (at + 1 >= end || bytes[at] != '\r' || bytes[at + 1] != '\n' || at - start > longest) {
      return start;
    }
    start = at + 2;
  }
}

class PlainLinesUnitTest : public testing::VectorUnitTest {
  std::span<const VectorUnit> familyUnits() const override { return plainUnits(); }
};
GAGWIT_TEST_EVERY_UNIT(PlainLinesUnitTest);

TEST_P(PlainLinesUnitTest, EndsThePlainLinesWhereTheyEnd) {
  // Whole lines with now and then a byte that ends them, anywhere in and around the chunks,
  // and lines about as long as the longest allowed.
  const std::string pieces[] = {"\r", "\n", "\r\r\n", "\n\r", std::string(1, '\0'), "\x1a"};
  std::mt19937 generator(23);
  for (int round = 0; round < 5000; ++round) {
    std::string bytes;
    std::size_t size = 1 + generator() % 700;
    while (bytes.size() < size) {
      if (generator() % 40 == 0) bytes += pieces[generator() % std::size(pieces)];
      bytes += std::string(generator() % 3 == 0 ? 90 + generator() % 20 : generator() % 40, 'w') +
               "\r\n";
    }
    std::size_t from = generator() % 3 == 0 ? 0 : generator() % bytes.size();
    std::size_t end = from + generator() % (bytes.size() - from + 1);
    std::size_t longest = 100;
    std::size_t expected = modelEnd(bytes, from, end, longest);
    ASSERT_EQ(plainLinesEnd(bytes.data(), from, end, longest), expected) << "round " << round;
  }
}

}  // namespace
}  // namespace gagwit
