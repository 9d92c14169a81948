#include <gtest/gtest.h>

#include <random>
#include <string>

#include "testing/line_model.h"
#include "text/text_lines.h"

// The reader against a model of its rules that reads a byte at a time: random files over the
// bytes the rules treat apart, read in pieces of every size.

namespace gagwit {
namespace {

using namespace std::string_literals;

TEST(TextLineReaderTest, AgreesWithTheByteByByteModel) {
  // Short files over the bytes that matter, and a few with long lines near the limit.
  const char alphabet[] = {'A', '*', ' ', '\r', '\n', '\0', '\x1a', '\xff'};
  std::mt19937 generator(7);
  for (int round = 0; round < 20000; ++round) {
    std::string bytes;
    std::size_t size = generator() % 24;
    for (std::size_t i = 0; i < size; ++i) bytes += alphabet[generator() % sizeof alphabet];
    if (round % 500 == 0)
      bytes.insert(generator() % (bytes.size() + 1),
                   std::string(kLongestLine - 2 + generator() % 4, 'L'));
    std::size_t chunk = 1 + generator() % 9;
    testing::ModelLines expected = testing::modelLines(bytes);
    testing::ModelLines read = testing::readerLines(bytes, chunk);
    ASSERT_EQ(read.lines, expected.lines) << "round " << round;
    ASSERT_EQ(read.tooLong, expected.tooLong) << "round " << round;
  }
}

TEST(TextLineReaderTest, BlocksOfLinesAgreeWithTheModel) {
  // Files mostly of whole lines, long enough to cross several 64-byte chunks, with every byte the
  // rules treat apart somewhere in a few, and lines about as long as a reader holds in some.
  const std::string pieces[] = {"A joke line",
                                "",
                                "***",
                                "\r",
                                "\n",
                                "\0"s,
                                "\x1a",
                                "\r\r",
                                "\n\r",
                                std::string(63, 'x'),
                                std::string(64, 'y')};
  std::mt19937 generator(13);
  for (int round = 0; round < 6000; ++round) {
    std::string file;
    std::size_t count = generator() % 60;
    for (std::size_t i = 0; i < count; ++i) {
      std::size_t piece = generator() % std::size(pieces);
      file += round % 3 == 0 || piece < 3 || piece > 8 ? pieces[piece] : pieces[0];
      if (generator() % 8 != 0) file += "\r\n";
    }
    if (round % 25 == 0) {
      std::string line(kLongestLine - 1 + generator() % 4, 'L');
      file.insert(generator() % (file.size() + 1), "\r\n" + line + "\r\n");
    }
    std::size_t chunk = round % 2 == 0 ? 1 << 16 : 1 + generator() % 300;
    SCOPED_TRACE("round " + std::to_string(round));
    bool blocksSound = true;
    testing::ModelLines read = testing::blockReaderLines(file, chunk, blocksSound);
    testing::ModelLines expected = testing::modelLines(file);
    ASSERT_TRUE(blocksSound);
    ASSERT_EQ(read.lines, expected.lines);
    ASSERT_EQ(read.tooLong, expected.tooLong);
  }
}

TEST(TextLineReaderTest, AFileLongerThanTheFirstBufferIsReadAsAShortOneIs) {
  // A reader starts with a small buffer and takes a larger one once it has read a few hundred
  // KiB: lines, blocks and separators on both sides of that point, and lines as long as a reader
  // holds across it, are read as the model reads them.
  const std::string pieces[] = {"A joke line", "", "***", "\r", "\n", "\0"s, "\x1a"};
  std::mt19937 generator(17);
  std::string file;
  while (file.size() < (std::size_t{3} << 19)) {
    std::size_t piece = generator() % 64;
    if (piece < std::size(pieces) && piece != 6) {
      file += pieces[piece];
    } else if (piece == 6 && file.size() > (std::size_t{5} << 18)) {
      break;  // the file ends at its Ctrl-Z, past the point too
    } else {
      file += std::string(piece % 8 == 0 ? kLongestLine - 1 + generator() % 4 : piece * 3, 'x');
    }
    file += "\r\n";
  }
  for (std::size_t chunk : {std::size_t{1} << 20, std::size_t{1} << 16, std::size_t{4093}}) {
    SCOPED_TRACE("chunk " + std::to_string(chunk));
    testing::ModelLines expected = testing::modelLines(file);
    bool blocksSound = true;
    EXPECT_EQ(testing::readerLines(file, chunk).lines, expected.lines);
    EXPECT_EQ(testing::blockReaderLines(file, chunk, blocksSound).lines, expected.lines);
    EXPECT_TRUE(blocksSound);
    EXPECT_EQ(testing::skippedCount(file, "***", chunk), testing::modelCount(file, "***"));
  }
}

TEST(TextLineReaderTest, SkippingAgreesWithTheModel) {
  // Files made of lines that are, or are nearly, separators, with the bytes that change where
  // lines end, some with lines about as long as a reader holds.
  const std::string pieces[] = {"***", "**",   "****", " ***", "A", "\r",
                                "\n",  "\r\n", "\0"s,  "\x1a", "*"};
  std::mt19937 generator(11);
  for (int round = 0; round < 6000; ++round) {
    std::string file;
    std::size_t count = generator() % 40;
    for (std::size_t i = 0; i < count; ++i) {
      file += pieces[generator() % std::size(pieces)];
      if (generator() % 3 != 0) file += "\r\n";
    }
    if (round % 20 == 0) {
      // A whole line of 32765 to 32768 bytes, with separators around it.
      std::string line(kLongestLine - 1 + generator() % 4, 'L');
      file.insert(generator() % (file.size() + 1), "\r\n***\r\n" + line + "\r\n***\r\n");
    }
    std::size_t chunk = round % 2 == 0 ? 1 << 16 : 1 + generator() % 300;
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_EQ(testing::skippedCount(file, "***", chunk), testing::modelCount(file, "***"));
    std::uint64_t nth = 1 + generator() % 4;
    bool skipped = false;
    bool modelled = false;
    std::string after = testing::lineAfterSkipping(file, "***", nth, chunk, skipped);
    std::string expected = testing::modelLineAfter(file, "***", nth, modelled);
    ASSERT_EQ(skipped, modelled);
    ASSERT_EQ(after, expected);
  }
}

}  // namespace
}  // namespace gagwit
