/*
 * Checks how ForeignLineReader splits text into lines and what it tells of each, with the text
 * handed over in pieces of a chosen size. Small pieces make a CR LF pair, a mark or a line cross a
 * refill of the reader's buffer, while a large one leaves short lines whole in it, so both ways of
 * building a line are run. readText gathers what two of the tests compare; the test of high and
 * control bytes drives the reader itself, as it needs the flags of each line.
 */
#include "text/foreign_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/string_io.h"

namespace gagwit {
namespace {

struct ReadText {
  std::vector<std::string> lines;
  bool mark = false;
  std::uint64_t ctrlZLine = 0;
  std::vector<bool> cut;
};

ReadText readText(const std::string& bytes, std::size_t chunk) {
  testing::StringSource source(bytes, chunk);
  ForeignLineReader reader(source);
  ReadText read;
  std::string_view line;
  while (reader.nextLine(line)) {
    // Copied, since the view holds only until the next call of nextLine.
    read.lines.emplace_back(line);
    read.cut.push_back(reader.lineCut());
    EXPECT_EQ(reader.lineNumber(), read.lines.size());
  }
  read.mark = reader.startedWithMark();
  // Asked after the loop, because the reader sets it only on meeting the Ctrl-Z that ends the
  // text.
  read.ctrlZLine = reader.ctrlZLine();
  return read;
}

using Lines = std::vector<std::string>;

// Every line convention, each read in pieces of several sizes so that line ends cross the reads.
TEST(ForeignLinesTest, LinesEndAsAnyEditorEndsThem) {
  struct Case {
    const char* what;
    std::string bytes;
    Lines lines;
    bool mark;
    // The line the Ctrl-Z stands on, even if that line is never handed out: "a\r\n\x1a\r\nrest"
    // gives one line, yet 2 here. A Ctrl-Z with no byte after it gives 0.
    std::uint64_t ctrlZLine;
  } cases[] = {
      {"LF", "one\ntwo\n", {"one", "two"}, false, 0},
      {"CR LF", "one\r\ntwo\r\n", {"one", "two"}, false, 0},
      {"CR alone", "one\rtwo\r", {"one", "two"}, false, 0},
      {"mixed, and the last line without an end", "a\r\nb\nc\rd", {"a", "b", "c", "d"}, false, 0},
      {"blank lines of each kind", "\n\r\n\r\rx", {"", "", "", "", "x"}, false, 0},
      {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}, false, 0},
      {"nothing", "", {}, false, 0},
      {"a byte-order mark", "\xef\xbb\xbf***\r\nx\r\n", {"***", "x"}, true, 0},
      {"a mark further on is text", "x\n\xef\xbb\xbfy\n", {"x", "\xef\xbb\xbfy"}, false, 0},
      {"a Ctrl-Z at the end", "a\r\nb\r\n\x1a", {"a", "b"}, false, 0},
      {"a Ctrl-Z inside a line, text after it",
       "a\r\nb\x1a"
       "c\r\nd\r\n",
       {"a", "b"},
       false,
       2},
      {"a Ctrl-Z with a line after it", "a\r\n\x1a\r\nrest", {"a"}, false, 2},
      {"NUL and other bytes stay",
       std::string("a\0b\tc\n", 6),
       {std::string("a\0b\tc", 5)},
       false,
       0},
  };
  for (const Case& test : cases) {
    for (std::size_t chunk : {1, 2, 3, 1 << 16}) {
      SCOPED_TRACE(std::string(test.what) + ", read " + std::to_string(chunk) + " at a time");
      ReadText read = readText(test.bytes, chunk);
      EXPECT_EQ(read.lines, test.lines);
      EXPECT_EQ(read.mark, test.mark);
      EXPECT_EQ(read.ctrlZLine, test.ctrlZLine);
    }
  }
}

// What a line holds is told, so that plain lines need no second look, wherever the reads end.
TEST(ForeignLinesTest, EachLineSaysWhetherItHoldsHighOrControlBytes) {
  const std::string longPlain(40, 'p');
  const std::string text = "plain\tand ESC \x1b[0m\n" + longPlain + "caf\xc3\xa9\r\n" + longPlain +
                           "\x08" + longPlain + "\n" + longPlain + "\x7f\r" + longPlain + "\n";
  // High first, then control. Tab and ESC count as neither, and the last line shows that the flags
  // start afresh.
  const std::vector<std::pair<bool, bool>> expected = {
      {false, false}, {true, false}, {false, true}, {false, true}, {false, false}};
  // Pieces of 17 bytes take the sixteen-at-once search and leave a byte for the single-byte loop;
  // 1 and 3 use that loop alone.
  for (std::size_t chunk : {1, 3, 17, 1 << 16}) {
    SCOPED_TRACE(chunk);
    testing::StringSource source(text, chunk);
    ForeignLineReader reader(source);
    std::vector<std::pair<bool, bool>> told;
    std::string_view line;
    while (reader.nextLine(line)) {
      told.emplace_back(reader.lineHasHighBytes(), reader.lineHasControlBytes());
    }
    EXPECT_EQ(told, expected);
  }
}

// A line longer than the reader holds is cut, and said to be; the next line is whole.
TEST(ForeignLinesTest, ALineTooLongIsCut) {
  const std::size_t longest = ForeignLineReader::kLongestForeignLine;
  std::string longLine(longest + 10, 'x');
  // A line of exactly the longest length is not cut; the one ten bytes longer loses those ten.
  // Pieces of 4096 make both gather over many fills.
  ReadText read = readText("a\n" + std::string(longest, 'y') + "\n" + longLine + "\nb\n", 4096);
  ASSERT_EQ(read.lines.size(), 4u);
  EXPECT_EQ(read.lines[1].size(), longest);
  EXPECT_EQ(read.lines[2], std::string(longest, 'x'));
  EXPECT_EQ(read.cut, (std::vector<bool>{false, false, true, false}));
  EXPECT_EQ(read.lines[3], "b");
}

}  // namespace
}  // namespace gagwit
