#include "jokes/chunk_lines.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "jokes/chunk_lines_internal.h"
#include "text/line_scan.h"

namespace gagwit {
namespace {

using MarkChunks = void (*)(const char*, std::size_t, std::size_t, ChunkCarry&, ChunkLines*);

// The marks of all of `bytes` (whole chunks), made `perCall` chunks at a time.
std::vector<ChunkLines> marksOf(MarkChunks mark, const std::string& bytes, std::size_t perCall) {
  std::vector<ChunkLines> marks(bytes.size() / kChunkBytes);
  ChunkCarry carry{79, 0};
  for (std::size_t first = 0; first < marks.size(); first += perCall) {
    std::size_t count = std::min(perCall, marks.size() - first);
    mark(bytes.data() + first * kChunkBytes, first * kChunkBytes, count, carry, &marks[first]);
  }
  return marks;
}

// The marks of a chunk, byte by byte, from where the lines of a block start and end.
TEST(ChunkLinesTest, MarksAreWhatTheLinesOfABlockMake) {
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
    std::vector<ChunkLines> portable = marksOf(markChunksPortable, block, 64);
    // The portable unit against the bytes themselves.
    std::size_t lineStart = 0;
    bool lastWasLineEnd = false;
    for (std::size_t i = 0; i < block.size(); ++i) {
      const ChunkLines& chunk = portable[i / kChunkBytes];
      std::uint64_t bit = std::uint64_t{1} << (i % kChunkBytes);
      auto byte = static_cast<unsigned char>(block[i]);
      bool start = i == lineStart;
      bool lineEnd = byte == '\r';
      bool lookAt = (start && (byte == ' ' || byte == '\t' || byte == '*')) ||
                    (byte != '\r' && byte != '\n' && (byte < 0x20 || byte > 0x7e));
      ASSERT_EQ((chunk.lineEnds & bit) != 0, lineEnd) << "round " << round << " at " << i;
      ASSERT_EQ((chunk.lineStarts & bit) != 0, start) << "round " << round << " at " << i;
      ASSERT_EQ((chunk.lookAt & bit) != 0, lookAt) << "round " << round << " at " << i;
      if (lineEnd && (i == 0 || (chunk.lineEnds & (bit - 1)) == 0)) {
        ASSERT_EQ(chunk.lineStart, lineStart) << "round " << round << " at " << i;
        ASSERT_EQ(chunk.wideLine, i - lineStart > 79) << "round " << round << " at " << i;
      }
      if (lastWasLineEnd) lineStart = i + 1;
      lastWasLineEnd = lineEnd;
    }
    // Every unit this machine has, in calls of any size, against the portable one.
    for (MarkChunks unit : {
#if defined(GAGWIT_SURVEY_X86)
           hasScanUnit(ScanUnit::kAvx2) ? markChunksAvx2 : markChunksPortable,
               hasScanUnit(ScanUnit::kAvx512) ? markChunksAvx512 : markChunksPortable,
#endif
               markChunksPortable
         }) {
      std::vector<ChunkLines> marks = marksOf(unit, block, 1 + generator() % 70);
      for (std::size_t i = 0; i < marks.size(); ++i) {
        SCOPED_TRACE("round " + std::to_string(round) + ", chunk " + std::to_string(i));
        ASSERT_EQ(marks[i].lineEnds, portable[i].lineEnds);
        ASSERT_EQ(marks[i].lookAt, portable[i].lookAt);
        ASSERT_EQ(marks[i].lineStarts, portable[i].lineStarts);
        ASSERT_EQ(marks[i].lineStart, portable[i].lineStart);
        ASSERT_EQ(marks[i].lineEndCount, portable[i].lineEndCount);
        ASSERT_EQ(marks[i].wideLine, portable[i].wideLine);
      }
    }
  }
}

}  // namespace
}  // namespace gagwit
