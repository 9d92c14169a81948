/*
 * Checks the line reader and writer against in-memory sources and sinks, never real files. The
 * reader tests feed the same bytes in chunks of several sizes, so that a line end, a run of NULs
 * or a long line is also split between two reads, and expect the same lines each time. A line over
 * the length limit is reported as a result by nextLine() but thrown as a RunFailure by readLine(),
 * and a test that reads on first calls skipRestOfLine(). The last tests compare what the writer
 * has put in its sink once it is closed.
 */
#include "text/text_lines.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/run_failure.h"
#include "testing/string_io.h"

namespace gagwit {
namespace {

using testing::StringSink;
using testing::StringSource;

using namespace std::string_literals;

// Every line of `bytes`, read with the source handing out `chunk` bytes at a time, until the
// end-of-file failure.
std::vector<std::string> readAllLines(const std::string& bytes, std::size_t chunk) {
  TextLineReader reader(std::make_unique<StringSource>(bytes, chunk), "test");
  std::vector<std::string> lines;
  // The end of the file comes only as an exception, so the loop has no other way out. A failure of
  // another kind is recorded by the EXPECT_EQ and still ends the loop, which keeps a broken reader
  // from hanging the test.
  for (;;) {
    try {
      lines.emplace_back(reader.readLine());
    } catch (const RunFailure& failure) {
      EXPECT_EQ(failure.kind, RunFailure::Kind::kEndOfFile);
      return lines;
    }
  }
}

struct ReaderCase {
  const char* comment;
  std::string bytes;
  std::vector<std::string> lines;
};

TEST(TextLineReaderTest, LineRules) {
  const ReaderCase cases[] = {
      {"no final line end", "A\r\nB", {"A", "B"}},
      {"empty line", "A\r\n\r\nB\r\n", {"A", "", "B"}},
      {"LF alone stays in the line", "A\nB\n", {"A\nB\n"}},
      {"CR after a lone LF stays", "A\n\r\nB\r\n", {"A\n\r\nB"}},
      {"only the first CR after an LF stays", "A\n\r\rB\r\n", {"A\n\r", "B"}},
      {"CR after a run of LFs stays", "A\n\n\rB\r\n", {"A\n\n\rB"}},
      {"line ending in LF CR at the end", "A\n\r", {"A\n\r"}},
      {"lone CR ends a line", "A\rB", {"A", "B"}},
      {"CR CR is an empty line", "A\r\rB", {"A", "", "B"}},
      {"LF after a line-ending CR is dropped, not the next one", "A\r\n\nB\r\n", {"A", "\nB"}},
      {"final CR", "A\r", {"A"}},
      {"empty file", "", {}},
      {"Ctrl-Z ends the file",
       "A\r\n\x1a"
       "B\r\n",
       {"A"}},
      {"Ctrl-Z first",
       "\x1a"
       "A\r\n",
       {}},
      {"Ctrl-Z inside a line",
       "AB\x1a"
       "CD\r\n",
       {"AB"}},
      {"Ctrl-Z after a line-ending CR", "A\r\x1a\n", {"A"}},
      {"spaces are kept", "  A  \r\n \r\n", {"  A  ", " "}},
      {"NUL dropped inside a line", "A\0B\r\n"s, {"AB"}},
      {"NULs only: an empty file", "\0\0\0"s, {}},
      {"NUL between CR and LF is invisible", "A\r\0\nB"s, {"A", "B"}},
      {"NUL between LF and CR is invisible", "A\n\0\rB\r\n"s, {"A\n\rB"}},
      {"NULs after the last line", "A\r\n\0\0"s, {"A"}},
      {"other bytes kept", "\x1b[1m\xff\t\r\n", {"\x1b[1m\xff\t"}},
      {"CR LF alone", "\r\n", {""}},
  };
  for (const ReaderCase& test : cases) {
    // With chunks of 1 to 3 bytes a CR and its LF, or an LF and the CR after it, often arrive in
    // separate reads, so the reader has to remember the byte before. The last size is larger than
    // any case, which then arrives at once.
    for (std::size_t chunk : {1, 2, 3, 7, 1 << 16}) {
      SCOPED_TRACE(std::string(test.comment) + ", chunk " + std::to_string(chunk));
      EXPECT_EQ(readAllLines(test.bytes, chunk), test.lines);
    }
  }
}

// After kTooLong the reader still stands inside the long line, so skipRestOfLine() must find its
// end by the same rules as an ordinary read. In the second case the CR after the LF belongs to the
// line, which therefore runs on to the CR after "same"; a skip that forgot the LF would stop early
// and give "same" instead of "next".
TEST(TextLineReaderTest, TheLineAfterOneTooLongCanBeRead) {
  struct Case {
    const char* comment;
    std::string bytes;
    std::string next;
  } cases[] = {
      {"a plain line", std::string(kLongestLine + 5, 'x') + "\r\nnext\r\n", "next"},
      {"a CR after an LF stays in the long line",
       std::string(kLongestLine, 'x') + "\n\r\nsame\rnext\r\n", "next"},
      {"NUL bytes in it", std::string(kLongestLine, 'x') + std::string(3, '\0') + "y\rnext",
       "next"},
  };
  for (const Case& test : cases) {
    for (std::size_t chunk : {1u, 7u, 4096u, 1u << 16}) {
      SCOPED_TRACE(std::string(test.comment) + ", chunk " + std::to_string(chunk));
      TextLineReader reader(std::make_unique<StringSource>(test.bytes, chunk), "big.dat");
      std::string_view line;
      EXPECT_EQ(reader.nextLine(line), LineRead::kTooLong);
      reader.skipRestOfLine();
      EXPECT_EQ(reader.readLine(), test.next);
    }
  }
}

TEST(TextLineReaderTest, LongestLineIsHeldOneMoreIsAFailure) {
  std::string longest(kLongestLine, 'x');
  // Pins the number itself, as the other checks are written in terms of the constant and would
  // follow any change to it.
  EXPECT_EQ(kLongestLine, 32766u);
  EXPECT_EQ(readAllLines(longest + "\r\nB", 4096), (std::vector<std::string>{longest, "B"}));
  // NUL bytes are not part of the line, so they do not count.
  std::string padded = longest.substr(1) + std::string(100, '\0') + "x\r\n";
  // 32765 letters, 100 NULs and one more letter take 32866 bytes before the CR but leave exactly
  // 32766 in the line, so it is still held.
  EXPECT_EQ(readAllLines(padded, 4096), std::vector<std::string>{longest});

  // The file's end, a CR LF and a further LF each meet the limit differently. In the last string
  // the LF is no line end but byte 32767 of the line, and the CR after it stays in the line too.
  for (const std::string& tooLong : {longest + "x", longest + "x\r\n", longest + "\n\r"}) {
    TextLineReader reader(std::make_unique<StringSource>(tooLong, 4096), "big.dat");
    try {
      reader.readLine();
      ADD_FAILURE() << "a line of " << tooLong.size() << " bytes was read";
    } catch (const RunFailure& failure) {
      EXPECT_EQ(failure.kind, RunFailure::Kind::kLineTooLong);
      EXPECT_EQ(failure.name, "big.dat");
    }
  }
}

// A line too long that lies whole in the buffer, once enough of the file has been read for the
// buffer to have grown to its full size, is too long all the same, read line by line or in
// blocks; the line after it is read. The prefix varies, so that the long line stands in the
// buffer at several places, whole in some of them.
TEST(TextLineReaderTest, ALineTooLongIsTooLongWhereverItLiesInTheBuffer) {
  for (std::size_t prefix = 600 << 10; prefix < (900 << 10); prefix += 37 << 10) {
    std::string file;
    std::uint64_t shortLines = 0;
    // Each pass adds 13 bytes and two lines, so the prefix ends on a whole line, at most 12 bytes
    // past the size asked for.
    while (file.size() < prefix) {
      file += "a joke\r\n***\r\n";
      shortLines += 2;
    }
    file += std::string(kLongestLine + 7000, 'x') + "\r\nafter\r\n";
    for (bool blocks : {false, true}) {
      SCOPED_TRACE(std::to_string(prefix) + (blocks ? " in blocks" : " line by line"));
      TextLineReader reader(std::make_unique<testing::StringSource>(file, 1 << 20), "test");
      std::uint64_t lines = 0;
      std::uint64_t tooLong = 0;
      std::string last;
      for (;;) {
        std::string_view read;
        // A refused block falls through to nextLine(), which alone reports the long line and the
        // end of the file; blocks are then tried again on the next turn.
        if (blocks && reader.nextLineBlock(read)) {
          // Whole lines, each followed by CR LF.
          std::size_t start = 0;
          // Bytes after the block's last CR LF would go uncounted here, so a block that ended in
          // mid-line would show up as a wrong line count below.
          for (std::size_t end = read.find("\r\n"); end != read.npos;
               end = read.find("\r\n", start)) {
            ++lines;
            last = std::string(read.substr(start, end - start));
            start = end + 2;
          }
          continue;
        }
        LineRead result = reader.nextLine(read);
        if (result == LineRead::kEndOfFile) break;
        if (result == LineRead::kTooLong) {
          ++tooLong;
          reader.skipRestOfLine();
          continue;
        }
        ++lines;
        last = std::string(read);
      }
      EXPECT_EQ(tooLong, 1u);
      // The long line counts only in tooLong; the one line beyond the short ones is "after", which
      // proves that the skip stopped at the right place.
      EXPECT_EQ(lines, shortLines + 1);
      EXPECT_EQ(last, "after");
    }
  }
}

// Dropped NULs leave the line short but still use up its byte limit. Where they stand matters:
// with a limit of 100, 100 NULs and then a letter are a line, while a letter and then 100 NULs are
// too long, though both put 101 bytes before the CR. In the last case two lines of 91 bytes pass,
// as the count starts afresh with each line.
TEST(TextLineReaderTest, ALineMayBeLimitedInTheBytesItTakesNulBytesAndAll) {
  struct Case {
    const char* comment;
    std::string bytes;
    std::vector<LineRead> reads;
  } cases[] = {
      {"NUL bytes up to the limit",
       std::string(100, '\0') + "a\r\nb\r\n",
       {LineRead::kLine, LineRead::kLine, LineRead::kEndOfFile}},
      {"NUL bytes past it", std::string(101, '\0') + "a\r\nb\r\n", {LineRead::kTooLong}},
      {"NUL bytes past it inside a line",
       std::string(1, 'a') + std::string(100, '\0') + "\r\nb\r\n",
       {LineRead::kTooLong}},
      {"each line has the limit to itself",
       std::string(90, '\0') + "a\r\n" + std::string(90, '\0') + "b\r\n",
       {LineRead::kLine, LineRead::kLine, LineRead::kEndOfFile}},
  };
  for (const Case& test : cases) {
    for (std::size_t chunk : {1u, 7u, 4096u}) {
      SCOPED_TRACE(std::string(test.comment) + ", chunk " + std::to_string(chunk));
      TextLineReader reader(std::make_unique<StringSource>(test.bytes, chunk), "gagwit.cfg");
      reader.limitLineBytes(100);
      std::string_view line;
      for (LineRead expected : test.reads) EXPECT_EQ(reader.nextLine(line), expected);
    }
  }
}

TEST(TextLineReaderTest, EndOfFileRepeatsAndFollowsClose) {
  TextLineReader reader(std::make_unique<StringSource>("A\r\nB\r\n"), "test");
  EXPECT_EQ(reader.readLine(), "A");
  // "B" is still unread here, so a reader that merely went on with what it held would return it
  // instead of failing.
  reader.close();
  // The second turn shows that the end of the file is a lasting state and not reported just once.
  for (int i = 0; i < 2; ++i) {
    try {
      reader.readLine();
      ADD_FAILURE() << "read after close";
    } catch (const RunFailure& failure) {
      EXPECT_EQ(failure.kind, RunFailure::Kind::kEndOfFile);
    }
  }
}

TEST(TextLineReaderTest, ARestartedReaderReadsItsNewSourceAsANewReaderWould) {
  // The new source starts with an LF, which the old source's last CR must not take for its own,
  // and a line that a limit left from before would find too long.
  const std::string next = "\nX\r\n" + std::string(300, 'Y') + "\r\nZ";
  // A fresh reader sets the standard: "\nX", the 300 letters and "Z". It takes the source in one
  // chunk, while the restarted reader gets 5 bytes at a time.
  const std::vector<std::string> expected = readAllLines(next, 1 << 16);
  struct LeftCase {
    const char* comment;
    std::string bytes;
    // Counts calls of nextLine(), whatever they return: three calls on a file of one line read the
    // line and then meet the end twice.
    int linesRead;
    // UINT64_MAX is in effect no limit. The 8 of one case would make the 300 letters too long if
    // restart() kept it.
    std::uint64_t limit;
  };
  const LeftCase cases[] = {
      {"nothing read", "A\r\nB\r\n", 0, UINT64_MAX},
      {"a line read, its LF not yet", "A\rB\r\n", 1, UINT64_MAX},
      {"in a line too long", std::string(kLongestLine + 10, 'L') + "\r\nB", 1, UINT64_MAX},
      {"under a limit of the bytes of a line", "A\r\nB\r\n", 1, 8},
      {"past the first buffer", std::string(std::size_t{1} << 20, 'L') + "\r", 1, UINT64_MAX},
      {"at the end", "A\r\n", 3, UINT64_MAX},
  };
  for (const LeftCase& left : cases) {
    SCOPED_TRACE(left.comment);
    TextLineReader reader(std::make_unique<StringSource>(left.bytes, 777), "test");
    reader.limitLineBytes(left.limit);
    for (int i = 0; i < left.linesRead; ++i) {
      std::string_view line;
      if (reader.nextLine(line) == LineRead::kTooLong) reader.skipRestOfLine();
    }
    reader.restart(std::make_unique<StringSource>(next, 5));
    EXPECT_EQ(reader.name(), "test");
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.nextLine(line) == LineRead::kLine) lines.emplace_back(line);
    // The loop stops at the first result other than a line, so a limit or an end of file left over
    // from the old source would show as missing lines.
    EXPECT_EQ(lines, expected);
  }
}

TEST(TextLineWriterTest, EveryLineEndsInCrLf) {
  std::string bytes;
  TextLineWriter writer(std::make_unique<StringSink>(bytes));
  writer.writeLine("x");
  writer.writeLine("");
  // An LF in the text is not taken for a line end: it is written as it stands, and CR LF follows
  // it.
  writer.writeLine("y\n");
  writer.close();
  EXPECT_EQ(bytes, "x\r\n\r\ny\n\r\n");
}

// Some 589,000 bytes go through the writer, compared only after close(), so that a line lost, cut
// or swapped on the way would show.
TEST(TextLineWriterTest, ManyLinesArriveWholeAndInOrder) {
  std::string bytes;
  std::string expected;
  TextLineWriter writer(std::make_unique<StringSink>(bytes));
  for (int i = 0; i < 50000; ++i) {
    std::string line = "line " + std::to_string(i);
    writer.writeLine(line);
    expected += line + "\r\n";
  }
  writer.close();
  EXPECT_EQ(bytes, expected);
}

}  // namespace
}  // namespace gagwit
