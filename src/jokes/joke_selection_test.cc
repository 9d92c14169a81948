/*
 * Checks how separators are counted, how a joke number is chosen and how that joke's lines are
 * extracted. The files are strings read five bytes at a time, and each pass gets a new reader
 * because it consumes the one it is given. The choice is tested in layers: the formula on a
 * fraction, the draw from a fixed seed, and the draw from the system's random source, which is the
 * real one in one test and a scripted one in another.
 */
#include "jokes/joke_selection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/run_failure.h"
#include "os/system_wrapper.h"
#include "testing/string_io.h"

namespace gagwit {
namespace {

using testing::StringSource;

TextLineReader readerOf(const std::string& bytes) {
  return TextLineReader(std::make_unique<StringSource>(bytes, 5), "jokes.dat");
}

// Also expects the count to have reached the end of the file, so a text with an overlong line has
// to call countSeparators itself.
std::uint64_t counted(const std::string& bytes) {
  TextLineReader reader = readerOf(bytes);
  SeparatorCount count = countSeparators(reader);
  EXPECT_FALSE(count.stoppedAtLongLine);
  return count.separators;
}

std::vector<std::string> extracted(const std::string& bytes, std::uint64_t jokeNumber) {
  TextLineReader reader = readerOf(bytes);
  std::vector<std::string> lines;
  // Each line is copied into a string at once, since a string_view owns no bytes and need not stay
  // valid after the call.
  extractJoke(reader, jokeNumber, [&](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

// Five separators, so four jokes: "A"; the two B lines; an empty one; and four lines that only
// resemble a separator. The header takes 13 bytes, so reads of five cut the first "***" after its
// second asterisk.
const std::string kFile =
    "Header line\r\n***\r\nA\r\n***\r\nB1\r\n B2 \r\n***\r\n***\r\n"
    " ***\r\n*** \r\n****\r\n**\r\n***\r\nnot a joke\r\n";

TEST(JokeSelectionTest, OnlyExactlyThreeAsterisksSeparate) {
  for (const char* line : {" ***", "*** ", "****", "**", "", "*\t**", "***\n"}) {
    EXPECT_FALSE(isSeparator(line)) << line;
  }
  EXPECT_TRUE(isSeparator("***"));
  EXPECT_EQ(counted(kFile), 5u);
  EXPECT_EQ(counted(""), 0u);
  // The end of the file ends a line too, even without CR LF.
  EXPECT_EQ(counted("***"), 1u);
  // The text is a single line of seven bytes, "***", LF, "***", and so equals no separator.
  EXPECT_EQ(counted("***\n***\r\n"), 0u);  // a lone LF does not end a line
}

TEST(JokeSelectionTest, ALineTooLongEndsTheCountWhichStands) {
  TextLineReader reader = readerOf("***\r\n***\r\n" + std::string(40000, 'x') + "\r\n***\r\n");
  SeparatorCount count = countSeparators(reader);
  // Two and not three: the separator behind the long line is out of reach.
  EXPECT_EQ(count.separators, 2u);
  EXPECT_TRUE(count.stoppedAtLongLine);
}

TEST(JokeSelectionTest, ExtractsTheLinesBetweenSeparators) {
  EXPECT_EQ(extracted(kFile, 1), (std::vector<std::string>{"A"}));
  EXPECT_EQ(extracted(kFile, 2), (std::vector<std::string>{"B1", " B2 "}));
  EXPECT_EQ(extracted(kFile, 3), (std::vector<std::string>{}));  // adjacent separators
  EXPECT_EQ(extracted(kFile, 4), (std::vector<std::string>{" ***", "*** ", "****", "**"}));
}

TEST(JokeSelectionTest, ExtractionReadsNothingAfterTheJoke) {
  // The line after the closing separator is too long to read: it must never be reached.
  EXPECT_EQ(extracted("***\r\nA\r\n***\r\n" + std::string(40000, 'x'), 1),
            std::vector<std::string>{"A"});
}

TEST(JokeSelectionTest, AJokeCutOffByTheEndOfTheFileIsAFailure) {
  TextLineReader reader = readerOf("***\r\nA\r\n***\r\nB\r\n");
  std::vector<std::string> lines;
  try {
    extractJoke(reader, 2, [&](std::string_view line) { lines.emplace_back(line); });
    ADD_FAILURE() << "an unclosed joke was extracted";
  } catch (const RunFailure& failure) {
    EXPECT_EQ(failure.kind, RunFailure::Kind::kEndOfFile);
  }
  // The second separator opens joke 2 and nothing closes it. Lines go to the sink as they are
  // read, so "B" has arrived before the failure is thrown; a caller cannot take delivered lines as
  // proof of a whole joke.
  EXPECT_EQ(lines, std::vector<std::string>{"B"});
}

TEST(JokeSelectionTest, JokeNumberForFraction) {
  struct Case {
    std::uint64_t separators;
    double fraction;
    // With 3 separators, 0.4999 gives floor(0.9998) + 1 = 1 and 0.5 gives floor(1.0) + 1 = 2. A
    // fraction of 1.0 would give 3, so the result must be capped at separators - 1.
    std::uint64_t expected;
  } cases[] = {
      {2, 0.0, 1},
      {2, 0.999, 1},
      {3, 0.0, 1},
      {3, 0.4999, 1},
      {3, 0.5, 2},
      {3, std::nextafter(1.0, 0.0), 2},
      {3, 1.0, 2},  // a generator that returns 1 still names the last joke, never N
      {1'000'001, std::nextafter(1.0, 0.0), 1'000'000},
      {(1ull << 60) + 1, 1.0, 1ull << 60},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::to_string(test.separators) + " separators, fraction " +
                 std::to_string(test.fraction));
    EXPECT_EQ(jokeNumberFor(test.separators, test.fraction), test.expected);
  }
}

TEST(JokeSelectionTest, EveryRunChoosesAfresh) {
  System& system = realSystem();
  std::set<std::uint64_t> chosen;
  for (int run = 0; run < 20; ++run) {
    std::uint64_t joke = chooseJokeAtRandom(system, 15'222);
    EXPECT_GE(joke, 1u);
    EXPECT_LE(joke, 15'221u);
    chosen.insert(joke);
  }
  // Twenty draws make 190 pairs, each equal once in 15,221, so about 0.012 repeats are expected.
  // Asking for only 15 different jokes keeps chance failures out of reach while still catching a
  // source that is stuck.
  EXPECT_GE(chosen.size(), 15u);  // twenty draws from 15,221 jokes rarely meet
}

// The running system with a random source that gives the bytes it is told to.
class ScriptedRandom : public SystemWrapper {
 public:
  explicit ScriptedRandom(std::string bytes) : SystemWrapper(realSystem()), bytes_(bytes) {}
  // Starts from the first scripted byte at each call, so one object gives the same seed again and
  // again. The smaller size bounds the copy even when the expectation on the size has failed.
  Error randomBytes(void* buffer, std::size_t size) override {
    EXPECT_EQ(size, bytes_.size());
    std::copy_n(bytes_.data(), std::min(size, bytes_.size()), static_cast<char*>(buffer));
    return 0;
  }

 private:
  std::string bytes_;
};

TEST(JokeSelectionTest, EveryBitOfTheRandomSourceCounts) {
  // A million jokes make it unlikely that two different seeds land on the same one by chance,
  // which the sixteen altered seeds below rely on.
  constexpr std::uint64_t kSeparators = 1'000'001;
  const std::string base = "\x12\x34\x56\x78\x9a\xbc\xde\xf0";
  ScriptedRandom same(base);
  const std::uint64_t chosen = chooseJokeAtRandom(same, kSeparators);
  EXPECT_EQ(chooseJokeAtRandom(same, kSeparators), chosen);
  // Values that differ in one byte, the lowest and the highest among them, or in its lowest bit.
  for (std::size_t byte = 0; byte < base.size(); ++byte) {
    for (char flip : {'\x01', '\x80'}) {
      // The mask prints \x80 as 128 also where char is signed and would give -128.
      SCOPED_TRACE("byte " + std::to_string(byte) + ", bit " + std::to_string(flip & 0xff));
      std::string other = base;
      other[byte] = static_cast<char>(other[byte] ^ flip);
      ScriptedRandom system(other);
      EXPECT_NE(chooseJokeAtRandom(system, kSeparators), chosen);
    }
  }
}

TEST(JokeSelectionTest, ChoiceIsRepeatableInRangeAndRoughlyUniform) {
  // Divides evenly among 1, 2 and 12 jokes. For 12, each should come up 2,000 times, and the 10%
  // allowed is 200, over four standard deviations of about 43.
  constexpr int kSeeds = 24000;
  for (std::uint64_t separators : {2, 3, 13}) {
    SCOPED_TRACE(std::to_string(separators) + " separators");
    std::map<std::uint64_t, int> seen;
    for (std::uint64_t seed = 0; seed < kSeeds; ++seed) {
      std::uint64_t joke = chooseJokeNumber(separators, seed);
      ASSERT_GE(joke, 1u);
      ASSERT_LE(joke, separators - 1);
      ++seen[joke];
    }
    // The map holds only numbers that were drawn, so the loop below would not notice a joke that
    // never came up.
    ASSERT_EQ(seen.size(), separators - 1);  // every joke is reachable
    double expected = static_cast<double>(kSeeds) / static_cast<double>(separators - 1);
    for (const auto& [joke, count] : seen) EXPECT_NEAR(count, expected, expected * 0.1) << joke;
  }
  EXPECT_EQ(chooseJokeNumber(1000, 4242), chooseJokeNumber(1000, 4242));
  // Seeds a centisecond apart give unrelated choices, not neighbouring jokes.
  std::map<std::uint64_t, int> neighbours;
  // 100 independent draws from 100 jokes meet about 63 different ones; a choice that hardly moved
  // with the seed would stay far below 50.
  for (std::uint64_t seed = 0; seed < 100; ++seed) ++neighbours[chooseJokeNumber(101, seed)];
  EXPECT_GT(neighbours.size(), 50u);
}

}  // namespace
}  // namespace gagwit
