/*
 * Checks readConfig on bytes held in memory: lines go to fields by position, only the colours
 * change case, nothing after the sixth line matters, and a shorter file fails with kEndOfFile.
 */
#include "text/joke_config.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/run_failure.h"
#include "testing/string_io.h"

namespace gagwit {
namespace {

using testing::StringSource;

JokeConfig configFrom(const std::string& bytes) {
  TextLineReader reader(std::make_unique<StringSource>(bytes), "test.cfg");
  return readConfig(reader);
}

TEST(JokeConfigTest, SixLinesByPosition) {
  // The sixth line has no line ending here and must still count as a line.
  JokeConfig config = configFrom(
      "  Joke of the Day  \r\nJOKES.DAT\r\nbright white\r\nYellow\r\nout/joke.ans\r\nout/joke.txt");
  EXPECT_EQ(config.title, "  Joke of the Day  ");
  EXPECT_EQ(config.dataFile, "JOKES.DAT");
  EXPECT_EQ(config.titleColour, "BRIGHT WHITE");
  EXPECT_EQ(config.jokeColour, "YELLOW");
  EXPECT_EQ(config.colourFile, "out/joke.ans");
  EXPECT_EQ(config.plainFile, "out/joke.txt");
}

TEST(JokeConfigTest, ColoursAreUpperCasedButNotTrimmed) {
  // The fourth line is empty, which is a value like any other and not the end of the file; the
  // third keeps its leading space.
  JokeConfig config = configFrom("t\r\nd\r\n bright red\r\n\r\nc\r\np\r\n");
  EXPECT_EQ(config.titleColour, " BRIGHT RED");
  EXPECT_EQ(config.jokeColour, "");
}

TEST(JokeConfigTest, LinesAfterTheSixthAreNotRead) {
  // A seventh line too long to hold would fail the read if it were read.
  JokeConfig config = configFrom("t\r\nd\r\nx\r\ny\r\nc\r\np\r\n" + std::string(40000, '7'));
  EXPECT_EQ(config.plainFile, "p");
}

TEST(JokeConfigTest, FewerThanSixLinesFail) {
  // No line at all, five lines, and five lines followed by a Ctrl-Z, which ends the file, so that
  // the p after it is no sixth line.
  for (const char* bytes :
       {"", "t\r\nd\r\nx\r\ny\r\nc\r\n", "t\r\nd\r\nx\r\ny\r\nc\r\n\x1ap\r\n"}) {
    SCOPED_TRACE(bytes);
    try {
      configFrom(bytes);
      ADD_FAILURE() << "a short configuration was accepted";
    } catch (const RunFailure& failure) {
      EXPECT_EQ(failure.kind, RunFailure::Kind::kEndOfFile);
    }
  }
}

}  // namespace
}  // namespace gagwit
