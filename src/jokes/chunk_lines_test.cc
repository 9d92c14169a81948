#include "jokes/chunk_lines.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "testing/vector_units.h"

namespace gagwit {
namespace {

// The chunks marked in `bytes` (whole chunks) by `unit`, marked `perCall` chunks at a time; what
// the calls left counted after the last chunk marked is added to the next one's counts, and to
// `rest` after the last one.
std::vector<ChunkLines> marksOf(const std::string& bytes, std::size_t perCall, ChunkLines& rest) {
  std::size_t chunks = bytes.size() / kChunkBytes;
  std::vector<ChunkLines> marks;
  std::vector<ChunkLines> marked(perCall);
  ChunkCarry carry{79};
  rest = {};
  for (std::size_t first = 0; first < chunks; first += perCall) {
    std::size_t count = std::min(perCall, chunks - first);
    std::size_t found = markChunks(bytes.data() + first * kChunkBytes, first * kChunkBytes, count,
                                   carry, marked.data());
    for (std::size_t i = 0; i < found; ++i) {
      marks.push_back(marked[i]);
      marks.back().linesBefore += std::exchange(rest.linesBefore, 0);
      marks.back().emptyBefore += std::exchange(rest.emptyBefore, 0);
      marks.back().wideBefore = std::exchange(rest.wideBefore, false) || marks.back().wideBefore;
    }
    rest.linesBefore += std::exchange(carry.lines, 0);
    rest.emptyBefore += std::exchange(carry.empty, 0);
    rest.wideBefore = std::exchange(carry.wide, false) || rest.wideBefore;
  }
  return marks;
}

void expectSame(const ChunkLines& got, const ChunkLines& expected) {
  EXPECT_EQ(got.at, expected.at);
  EXPECT_EQ(got.lineEnds, expected.lineEnds);
  EXPECT_EQ(got.lookAt, expected.lookAt);
  EXPECT_EQ(got.lineStarts, expected.lineStarts);
  EXPECT_EQ(got.lineStart, expected.lineStart);
  EXPECT_EQ(got.linesBefore, expected.linesBefore);
  EXPECT_EQ(got.emptyBefore, expected.emptyBefore);
  EXPECT_EQ(got.wideBefore, expected.wideBefore);
}

// The chunks marked, byte by byte, from where the lines of a block start and end.
class ChunkLinesUnitTest : public testing::VectorUnitTest {
  std::span<const VectorUnit> familyUnits() const override { return markUnits(); }
};
GAGWIT_TEST_EVERY_UNIT(ChunkLinesUnitTest);

TEST_P(ChunkLinesUnitTest, MarksAreWhatTheLinesOfABlockMake) {
  // Lines of a block: each followed by CR LF, of lengths around the chunk and the widest line,
  // starting with the bytes that are looked at, some holding bytes other than printable ASCII.
  const std::string starts[] = {"", " ", "\t", "*", "a", "~", "\x7f", "\x1f", "\xc3\xa9", "\x80"};
  std::mt19937 generator(5);
  for (int round = 0; round < 400; ++round) {
    std::string block;
    while (block.size() < 64 * 40) {
      std::size_t length = generator() % 3 == 0 ? 70 + generator() % 20 : generator() % 70;
      std::string line = starts[generator() % std::size(starts)];
      while (line.size() < length) line += generator() % 50 == 0 ? '\x01' : 'w';
      if (generator() % 4 == 0) line = "";
      block += line + "\r\n";
    }
    block.resize(block.size() / kChunkBytes * kChunkBytes);
    // Each chunk as the bytes make it, and its counts.
    std::vector<ChunkLines> expected;
    ChunkLines counts{};  // since the last chunk marked
    std::size_t lineStart = 0;
    for (std::size_t at = 0; at < block.size(); at += kChunkBytes) {
      ChunkLines chunk{at, 0, 0, 0, lineStart, 0, 0, false};
      std::uint64_t lines = 0;
      std::uint64_t empty = 0;
      bool firstEnd = true;
      for (std::size_t i = at; i < at + kChunkBytes; ++i) {
        std::uint64_t bit = std::uint64_t{1} << (i - at);
        auto byte = static_cast<unsigned char>(block[i]);
        bool start = i == lineStart;
        if (start) chunk.lineStarts |= bit;
        if ((start && (byte == ' ' || byte == '\t' || byte == '*')) ||
            (byte != '\r' && byte != '\n' && (byte < 0x20 || byte > 0x7e))) {
          chunk.lookAt |= bit;
        }
        if (byte != '\r') continue;
        chunk.lineEnds |= bit;
        ++lines;
        empty += start;
        if (firstEnd) {
          counts.wideBefore = counts.wideBefore || i - lineStart > 79;
          firstEnd = false;
        }
        lineStart = i + 2;
      }
      if (chunk.lookAt != 0) {
        chunk.linesBefore = counts.linesBefore;
        chunk.emptyBefore = counts.emptyBefore;
        chunk.wideBefore = counts.wideBefore;
        expected.push_back(chunk);
        counts = {};
      } else {
        counts.linesBefore += lines;
        counts.emptyBefore += empty;
      }
    }
    // In calls of any size.
    ChunkLines rest;
    std::vector<ChunkLines> marks = marksOf(block, 1 + generator() % 70, rest);
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_EQ(marks.size(), expected.size());
    for (std::size_t i = 0; i < marks.size(); ++i) {
      SCOPED_TRACE("mark " + std::to_string(i) + " at " + std::to_string(marks[i].at));
      expectSame(marks[i], expected[i]);
    }
    EXPECT_EQ(rest.linesBefore, counts.linesBefore);
    EXPECT_EQ(rest.emptyBefore, counts.emptyBefore);
    EXPECT_EQ(rest.wideBefore, counts.wideBefore);
    if (::testing::Test::HasFailure()) return;
  }
}

}  // namespace
}  // namespace gagwit
