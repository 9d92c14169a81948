#include "display/display_files.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "testing/string_io.h"

namespace gagwit {
namespace {

using testing::StringSink;
using testing::StringSource;

class DisplayFilesTest : public ::testing::Test {
 protected:
  std::string plain;
  std::string colour;
  DisplayFilePair pair{TextLineWriter(std::make_unique<StringSink>(plain)),
                       TextLineWriter(std::make_unique<StringSink>(colour))};
};

TEST_F(DisplayFilesTest, ExactLayoutOfBothFiles) {
  pair.writeHeading("Joke of the Day ", "\x1b[1;37;40m");
  pair.writeJokeLine("Knock knock.", "\x1b[1;33;40m");
  pair.writeJokeLine("", "\x1b[1;33;40m");
  pair.writeJokeLine("\x1b[5mWho's there?", "\x1b[1;33;40m");
  pair.writeClosing();
  pair.close();
  EXPECT_EQ(plain,
            "@CLS@\r\n \r\n \r\n \r\n \r\n \r\n"
            "Joke of the Day \r\n \r\n \r\n"
            "Knock knock.\r\n\r\n\x1b[5mWho's there?\r\n"
            " \r\n \r\n \r\n@MORE@\r\n");
  EXPECT_EQ(colour,
            "@CLS@\r\n \r\n \r\n \r\n \r\n \r\n"
            "\x1b[1;37;40mJoke of the Day \r\n \r\n \r\n"
            "\x1b[1;33;40mKnock knock.\r\n\x1b[1;33;40m\r\n\x1b[1;33;40m\x1b[5mWho's there?\r\n"
            " \r\n \r\n \r\n@MORE@\r\n\x1b[0m\r\n");
}

TEST_F(DisplayFilesTest, EmptyJokeWithUnknownColours) {
  JokeConfig config{"T", "d", "GRAY", "", "c", "p"};
  TextLineReader reader(std::make_unique<StringSource>("head\r\n***\r\n***\r\n"), "d");
  writeDisplayFiles(config, reader, pair, 1);
  pair.close();
  const std::string expected =
      "@CLS@\r\n \r\n \r\n \r\n \r\n \r\nT\r\n \r\n \r\n \r\n \r\n \r\n@MORE@\r\n";
  EXPECT_EQ(plain, expected);
  EXPECT_EQ(colour, expected + "\x1b[0m\r\n");
}

TEST_F(DisplayFilesTest, WritesTheJokeAsked) {
  JokeConfig config{"T", "d", "BRIGHT WHITE", "BROWN", "c", "p"};
  const std::string data = "***\r\none\r\n***\r\ntwo\r\n2b\r\n***\r\nthree\r\n***\r\n";
  TextLineReader reader(std::make_unique<StringSource>(data), "d");
  writeDisplayFiles(config, reader, pair, 2);
  pair.close();
  EXPECT_EQ(
      plain,
      "@CLS@\r\n \r\n \r\n \r\n \r\n \r\nT\r\n \r\n \r\ntwo\r\n2b\r\n \r\n \r\n \r\n@MORE@\r\n");
  EXPECT_EQ(colour,
            "@CLS@\r\n \r\n \r\n \r\n \r\n \r\n\x1b[1;37;40mT\r\n \r\n \r\n"
            "\x1b[0;33;40mtwo\r\n\x1b[0;33;40m2b\r\n \r\n \r\n \r\n@MORE@\r\n\x1b[0m\r\n");
}

}  // namespace
}  // namespace gagwit
