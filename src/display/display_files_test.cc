/*
 * Writes bulletins into two strings through in-memory sinks and compares both with the expected
 * bytes. One test calls the heading, joke and closing writers itself; the others let
 * writeDisplayFiles find the joke in a small data text and make the same calls. In each test the
 * pair is closed before the strings are compared, so that what the writers still hold has arrived.
 */
#include "display/display_files.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "testing/bulletin.h"
#include "testing/string_io.h"

namespace gagwit {
namespace {

using testing::Bulletin;
using testing::StringSink;
using testing::StringSource;

class DisplayFilesTest : public ::testing::Test {
 protected:
  std::string plain;
  std::string colour;
  // Declared after the strings its sinks write into, so it is destroyed before them.
  DisplayFilePair pair{TextLineWriter(std::make_unique<StringSink>(plain)),
                       TextLineWriter(std::make_unique<StringSink>(colour))};
};

TEST_F(DisplayFilesTest, ExactLayoutOfBothFiles) {
  pair.writeHeading("Joke of the Day ", "\x1b[1;37;40m", frameTokensOf(CodeFamily::kPcboard));
  pair.writeJokeLine("Knock knock.", "\x1b[1;33;40m");
  pair.writeJokeLine("", "\x1b[1;33;40m");
  // An escape sequence that belongs to the joke itself must pass into both files, the plain one
  // too.
  pair.writeJokeLine("\x1b[5mWho's there?", "\x1b[1;33;40m");
  pair.writeClosing(frameTokensOf(CodeFamily::kPcboard));
  pair.close();
  Bulletin expected{"Joke of the Day ",
                    {"Knock knock.", "", "\x1b[5mWho's there?"},
                    "\x1b[1;37;40m",
                    "\x1b[1;33;40m"};
  EXPECT_EQ(plain, expected.plain());
  EXPECT_EQ(colour, expected.colour());
}

// Each family's frame, byte for byte: only the two token lines differ, and without tokens they
// are left out.
TEST(DisplayFramesTest, EachFamilyFramesTheBulletinWithItsOwnLines) {
  const std::string middle = " \r\n \r\n \r\n \r\n \r\n";  // lines 2 to 6
  auto framed = [&](std::string clear, std::string pause, bool colour) {
    std::string title = colour ? "\x1b[1;37;40mT" : "T";
    std::string joke = colour ? "\x1b[1;33;40mone" : "one";
    std::string bytes = (clear.empty() ? "" : clear + "\r\n") + middle + title + "\r\n \r\n \r\n" +
                        joke + "\r\n \r\n \r\n \r\n" + (pause.empty() ? "" : pause + "\r\n");
    return colour ? bytes + "\x1b[0m\r\n" : bytes;
  };
  struct Case {
    CodeFamily family;
    std::string clear;
    std::string pause;
  } cases[] = {
      {CodeFamily::kPcboard, "@CLS@", "@MORE@"},
      {CodeFamily::kWildcat, "@CLS@", "@PAUSE@"},
      {CodeFamily::kMystic, "|CL", "|PA"},
      {CodeFamily::kRenegade, "%CL", "%PA"},
      {CodeFamily::kNone, "", ""},
  };
  JokeConfig config{"T", "d", "BRIGHT WHITE", "YELLOW", "c", "p"};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.clear);
    std::string plain;
    std::string colour;
    DisplayFilePair pair{TextLineWriter(std::make_unique<StringSink>(plain)),
                         TextLineWriter(std::make_unique<StringSink>(colour))};
    // A reader and a pair serve one bulletin only, so each family gets new ones.
    TextLineReader reader(std::make_unique<StringSource>("***\r\none\r\n***\r\n"), "d");
    writeDisplayFiles(config, reader, pair, 1, nullptr, test.family);
    pair.close();
    EXPECT_EQ(plain, framed(test.clear, test.pause, false));
    EXPECT_EQ(colour, framed(test.clear, test.pause, true));
  }
  EXPECT_EQ(codeFamilyNamed("mystic"), CodeFamily::kMystic);
  EXPECT_EQ(codeFamilyNamed("Mystic"), std::nullopt);  // the lower-case word only
  // An empty word gives no family at all, which differs from kNone, the family without tokens.
  EXPECT_EQ(codeFamilyNamed(""), std::nullopt);
}

// Neither "GRAY" nor an empty colour gives a code, so the colour file is the plain one plus the
// reset line. The text before the first "***" is no joke: joke 1 is the empty stretch between the
// two separators.
TEST_F(DisplayFilesTest, EmptyJokeWithUnknownColours) {
  JokeConfig config{"T", "d", "GRAY", "", "c", "p"};
  TextLineReader reader(std::make_unique<StringSource>("head\r\n***\r\n***\r\n"), "d");
  writeDisplayFiles(config, reader, pair, 1);
  pair.close();
  Bulletin expected{"T", {}, "", ""};
  EXPECT_EQ(plain, expected.plain());
  EXPECT_EQ(colour, expected.colour());
  EXPECT_EQ(colour, plain + "\x1b[0m\r\n");
}

// Joke 2 runs from the second "***" to the third, so both its lines appear and its neighbours' do
// not. BROWN gives 0;33, where YELLOW gives 1;33.
TEST_F(DisplayFilesTest, WritesTheJokeAsked) {
  JokeConfig config{"T", "d", "BRIGHT WHITE", "BROWN", "c", "p"};
  const std::string data = "***\r\none\r\n***\r\ntwo\r\n2b\r\n***\r\nthree\r\n***\r\n";
  TextLineReader reader(std::make_unique<StringSource>(data), "d");
  writeDisplayFiles(config, reader, pair, 2);
  pair.close();
  Bulletin expected{"T", {"two", "2b"}, "\x1b[1;37;40m", "\x1b[0;33;40m"};
  EXPECT_EQ(plain, expected.plain());
  EXPECT_EQ(colour, expected.colour());
}

}  // namespace
}  // namespace gagwit
