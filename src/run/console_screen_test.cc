/*
 * Checks the exact bytes of gagwit's screens, with each test run once as a terminal and once as a
 * pipe. The screen writes through two ConsoleStream objects into string streams, and ifTerminal
 * drops the escape sequences from the expected text for a pipe, so one expectation serves both.
 * Two of the tests hold the 80-column rule for text that does not fit on the rest of a line.
 */
#include "run/console_screen.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace gagwit {
namespace {

// The 1 is bold, which makes the light form of the colour that follows. kGrey starts with 0
// instead, which also switches the bold off.
const std::string kBlue = "\x1b[1;34;40m";
const std::string kWhite = "\x1b[1;37;40m";
const std::string kGreen = "\x1b[1;32;40m";
const std::string kYellow = "\x1b[1;33;40m";
const std::string kGrey = "\x1b[0;37;40m";
const std::string kNotice = "(C) 2026 The Gagwit developers. Free to use, copy and share.";

class ConsoleScreenTest : public ::testing::TestWithParam<bool> {
 protected:
  bool terminal() const { return GetParam(); }
  // `colour` on a terminal, nothing elsewhere.
  std::string ifTerminal(const std::string& bytes) const { return terminal() ? bytes : ""; }

  // Members are built in the order they stand here, and each group refers to the one before it:
  // texts, outputs, streams, screen. Another order would hand out references to objects not yet
  // built.
  std::ostringstream outText;
  std::ostringstream errText;
  StreamOutput outOutput{outText};
  StreamOutput errOutput{errText};
  ConsoleStream out{outOutput, GetParam()};
  ConsoleStream err{errOutput, GetParam()};
  ConsoleScreen screen{out, err};
};

TEST_P(ConsoleScreenTest, Banner) {
  screen.showBanner();
  EXPECT_EQ(outText.str(), ifTerminal(kBlue) + "Gagwit Version 2.0 by Zelvane\n" +
                               ifTerminal(kWhite) + "Zelvane's Joke of the Day\n" + kNotice + "\n" +
                               ifTerminal(kGrey));
  EXPECT_EQ(errText.str(), "");
}

TEST_P(ConsoleScreenTest, UsageScreen) {
  screen.showUsage();
  EXPECT_EQ(outText.str(), ifTerminal("\x1b[2J\x1b[H") + "\n" + ifTerminal(kBlue) +
                               "Gagwit Version 2.0 by Zelvane\n" + ifTerminal(kWhite) +
                               "Zelvane's Joke of the Day\n" + kNotice + "\n\n" +
                               ifTerminal(kGreen) + "Usage: " + ifTerminal(kYellow) +
                               "GAGWIT filename\n\n" + ifTerminal(kBlue) +
                               "Where filename is the name of the configuration file.\n");
}

TEST_P(ConsoleScreenTest, FailureMessagesGoToStandardError) {
  screen.failures().showConfigFailure("MY.CFG");
  screen.failures().showDataFailure();
  screen.failures().showRunFailure({RunFailure::Kind::kWriteFailed, "/dev/full"});
  screen.failures().showRunFailure({RunFailure::Kind::kNoJokes, "jokes.dat"});
  EXPECT_EQ(errText.str(),
            "File Not Found! - MY.CFG\nNo Joke Data file Found!\n"
            "Cannot write Display file! - /dev/full\nNo Jokes in data file! - jokes.dat\n");
  EXPECT_EQ(outText.str(), "");
}

TEST_P(ConsoleScreenTest, ANameThatDoesNotFitStartsOnTheNextLine) {
  // "File Not Found! - " takes 18 columns, so a name of 62 fills the line to 80 exactly and stays
  // on it. With 63 it would need 81 and moves down whole.
  const std::string fits(62, 'N');
  const std::string tooLong(63, 'N');
  screen.failures().showConfigFailure(fits);
  screen.failures().showConfigFailure(tooLong);
  screen.failures().showConfigFailure(std::string(200, 'L'));
  screen.failures().showConfigFailure(
      "SHORT");  // the long name left the cursor mid-line; the message ended it
  EXPECT_EQ(errText.str(), "File Not Found! - " + fits + "\nFile Not Found! - \n" + tooLong +
                               "\nFile Not Found! - \n" + std::string(200, 'L') +
                               "\nFile Not Found! - SHORT\n");
}

TEST_P(ConsoleScreenTest, TextThatDoesNotFitAfterOtherTextWraps) {
  // 70 + 10 columns fill the first line, and "b" with 79 more fills the second, neither with a
  // line end in the bytes. After "d" the 80 of the last text would need 81, so a line end comes
  // first.
  out.text(std::string(70, 'a'));
  out.text("0123456789");  // exactly fills the line
  out.text("b");
  out.text(std::string(79, 'c'));  // exactly fills the rest of the line
  out.text("d");
  out.text(std::string(80, 'e'));  // does not fit after "d"
  out.lineEnd();
  EXPECT_EQ(outText.str(), std::string(70, 'a') + "0123456789b" + std::string(79, 'c') + "d\n" +
                               std::string(80, 'e') + "\n");
}

TEST_P(ConsoleScreenTest, ResetOnlyOnATerminal) {
  screen.resetConsole();
  // A pipe must get nothing at all here, not even the line end that makes up for the cursor's move
  // up.
  EXPECT_EQ(outText.str(), ifTerminal("\x1b[0m\x1b[1A\n"));
  EXPECT_EQ(errText.str(), "");
}

INSTANTIATE_TEST_SUITE_P(Streams, ConsoleScreenTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Terminal" : "Pipe"; });

}  // namespace
}  // namespace gagwit
