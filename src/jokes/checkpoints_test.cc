#include "jokes/checkpoints.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/run_failure.h"
#include "jokes/joke_selection.h"
#include "testing/string_io.h"

namespace gagwit {
namespace {

using testing::StringSource;

TEST(CheckpointsTest, FewAndEvenlySpreadWhateverTheCount) {
  // Two million separators a thousand bytes apart, in a file said to be small.
  Checkpoints checkpoints(100'000);
  std::size_t added = 0;
  for (std::uint64_t separator = 1; separator <= 2'000'000; ++separator) {
    if (separator != checkpoints.next()) continue;
    checkpoints.add({separator, separator * 1000});
    ++added;
  }
  EXPECT_GT(added, Checkpoints::kMost);  // so some were dropped
  EXPECT_LE(checkpoints.size(), Checkpoints::kMost);
  EXPECT_GE(checkpoints.size(), Checkpoints::kMost / 2);
  EXPECT_FALSE(checkpoints.atOrBefore(0));
  std::uint64_t previous = 0;
  for (std::uint64_t separator = 10'000; separator <= 2'000'000; separator += 997) {
    std::optional<Checkpoint> near = checkpoints.atOrBefore(separator);
    ASSERT_TRUE(near);
    EXPECT_LE(near->separator, separator);
    EXPECT_GE(near->separator, previous);
    EXPECT_EQ(near->start, near->separator * 1000);
    // Never farther behind than the spread of the checkpoints kept.
    EXPECT_LT(separator - near->separator, 2 * 2'000'000 / (Checkpoints::kMost / 2));
    previous = near->separator;
  }
}

// Checkpoints are spread by bytes, whatever comes before the first separator: nothing, the
// commonest layout, or a header.
TEST(CheckpointsTest, SpreadByBytesWhateverTheFirstLine) {
  for (std::uint64_t header : {std::uint64_t{0}, std::uint64_t{60}, std::uint64_t{100'000}}) {
    SCOPED_TRACE("a header of " + std::to_string(header) + " bytes");
    // 200,000 jokes of 50 bytes: 10 MB.
    const std::uint64_t jokes = 200'000;
    Checkpoints checkpoints(header + jokes * 50);
    for (std::uint64_t separator = 1; separator <= jokes + 1; ++separator) {
      if (separator == checkpoints.next())
        checkpoints.add({separator, header + (separator - 1) * 50});
    }
    EXPECT_GE(checkpoints.size(), 30u);
    // No joke is farther from the checkpoint before it than a few spans.
    std::uint64_t farthest = 0;
    for (std::uint64_t joke = 1; joke <= jokes; joke += 101) {
      std::optional<Checkpoint> near = checkpoints.atOrBefore(joke);
      ASSERT_TRUE(near);
      farthest = std::max(farthest, (joke - near->separator) * 50);
    }
    EXPECT_LE(farthest, 2 * Checkpoints::kLeastSpan);
  }
}

// A collection of random pieces that every line rule plays on: separators with every line end,
// NUL bytes inside them, lone CRs and LFs, lines that only look like separators.
std::string randomCollection(std::mt19937& random, int pieces) {
  using namespace std::string_literals;
  static const std::string kPieces[] = {
      "***\r\n"s,  "***\r"s, "***\n"s, "**\0*\r\n"s, "\0***\r\n"s, "joke\r\n"s, "*** \r\n"s,
      "a\nb\r\n"s, "\n"s,    "\r"s,    "\n\r"s,      "****\r\n"s,  "x\ry\r"s,   "\0"s,
  };
  std::string bytes = "***\r\n";
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kPieces) - 1);
  for (int i = 0; i < pieces; ++i) bytes += kPieces[pick(random)];
  return bytes + "***\r\n";
}

// The lines of joke `number`, or "<ended>" after them when the file ends inside it.
std::vector<std::string> extracted(const std::string& bytes, std::size_t chunk,
                                   std::uint64_t number, const Checkpoints* checkpoints) {
  TextLineReader reader(std::make_unique<StringSource>(bytes, chunk), "jokes.dat");
  std::vector<std::string> lines;
  try {
    extractJoke(
        reader, number, [&](std::string_view line) { lines.emplace_back(line); }, checkpoints);
  } catch (const RunFailure& failure) {
    lines.push_back("<ended " + std::to_string(static_cast<int>(failure.kind)) + ">");
  }
  return lines;
}

std::uint64_t counted(const std::string& bytes, std::size_t chunk, Checkpoints& checkpoints) {
  TextLineReader reader(std::make_unique<StringSource>(bytes, chunk), "jokes.dat");
  return countSeparators(reader, &checkpoints).separators;
}

TEST(CheckpointsTest, ExtractionFromACheckpointGivesWhatOneFromTheStartGives) {
  std::mt19937 random(20261223);
  for (int collection = 0; collection < 60; ++collection) {
    // Now and then one with more separators than checkpoints, so that they are thinned.
    std::string bytes = randomCollection(random, collection % 20 == 0 ? 6000 : 40);
    for (std::size_t chunk : {3u, 64u, 1u << 16}) {
      SCOPED_TRACE("collection " + std::to_string(collection) + ", chunk " + std::to_string(chunk));
      Checkpoints checkpoints(bytes.size(), 1);  // a checkpoint at every separator, then fewer
      std::uint64_t separators = counted(bytes, chunk, checkpoints);
      // Every joke of a small collection; of a large one, some, the last among them.
      std::uint64_t stride = separators < 200 ? 1 : 97;
      std::vector<std::uint64_t> jokes;
      for (std::uint64_t joke = 1; joke < separators; joke += stride) jokes.push_back(joke);
      if (separators >= 2) jokes.push_back(separators - 1);
      for (std::uint64_t joke : jokes) {
        ASSERT_EQ(extracted(bytes, chunk, joke, &checkpoints),
                  extracted(bytes, chunk, joke, nullptr))
            << "joke " << joke;
      }
    }
  }
}

TEST(CheckpointsTest, TheExtractionStartsAtTheCheckpoint) {
  std::string bytes = "***\r\n";
  for (int joke = 1; joke <= 10; ++joke) bytes += "joke " + std::to_string(joke) + "\r\n***\r\n";
  Checkpoints checkpoints(bytes.size(), 1);
  EXPECT_EQ(counted(bytes, 16, checkpoints), 11u);
  // A Ctrl-Z where the first joke was ends the file for a reading from the start only.
  std::string cut = bytes;
  cut[5] = '\x1a';
  EXPECT_EQ(extracted(cut, 16, 9, &checkpoints), std::vector<std::string>{"joke 9"});
  EXPECT_NE(extracted(cut, 16, 9, nullptr), std::vector<std::string>{"joke 9"});
}

// The line at a checkpoint of another file is read again: where it is no separator, the
// extraction counts from the start.
TEST(CheckpointsTest, CheckpointsOfAnotherFileAreNotTrusted) {
  std::string counted_bytes = "***\r\none\r\n***\r\ntwo\r\n***\r\nthree\r\n***\r\n";
  // A joke line where the counted file has its second and third separators (offsets 10 and 20),
  // and a separator past its end.
  std::string other = "***\r\nuno\r\ndos\r\n***\r\ntres\r\n***\r\n";
  Checkpoints checkpoints(counted_bytes.size(), 1);
  EXPECT_EQ(counted(counted_bytes, 1 << 16, checkpoints), 4u);
  EXPECT_EQ(extracted(other, 1 << 16, 1, &checkpoints), (std::vector<std::string>{"uno", "dos"}));
  EXPECT_EQ(extracted(other, 1 << 16, 2, &checkpoints), std::vector<std::string>{"tres"});
}

}  // namespace
}  // namespace gagwit
