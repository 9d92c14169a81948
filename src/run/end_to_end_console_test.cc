// Runs of the built gagwit binary in a fresh folder, for what it shows on the console and takes
// from its command line: the usage screen, the options, colours on a terminal, and a console
// that is closed or broken.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "testing/end_to_end_fixture.h"

namespace gagwit {
namespace {

using testing::Bulletin;
using testing::crlf;
using testing::fileExists;
using testing::kBanner;
using testing::Output;
using testing::readFile;
using testing::RunResult;
using testing::writeFile;

// Adds nothing to the shared fixture, which supplies the folder, the configuration writer and the
// runner; it gives these tests a suite name of their own.
class EndToEndConsoleTest : public testing::EndToEndFixture {};

TEST_F(EndToEndConsoleTest, UsageScreenWithoutArgument) {
  // Words that are empty or only spaces count as no argument, and so does a word that begins with
  // a carriage return, whatever follows it.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, {"   "}, {"", ""}, {"\rx"}}) {
    RunResult result = run(arguments);
    EXPECT_EQ(result.status, 2);
    // The first line end is the one the usage screen writes after clearing; the clearing itself
    // does not show here, as this output gets no escapes.
    EXPECT_EQ(result.out, "\n" + kBanner +
                              "\nUsage: GAGWIT filename\n\n"
                              "Where filename is the name of the configuration file.\n");
    EXPECT_EQ(result.err, "");
  }
}

// An option counts only as the first word and in lower case. After "--", or after a name, the same
// word becomes part of the name. The failure message shows that name in capitals, with several
// words joined by a space: "gagwit.cfg" and "--help" give "GAGWIT.CFG --HELP".
TEST_F(EndToEndConsoleTest, OptionsStandBeforeTheName) {
  writeConfig();
  writeFile(dir / "jokes.dat", crlf({"***", "one", "***"}));
  // A copy under a name with a space shows that one quoted word is taken as one file name.
  writeFile(dir / "my jokes.cfg", readFile(dir / "gagwit.cfg"));
  const std::string help = "Usage: gagwit [OPTION]... CONFIG\n";
  const std::string version = "gagwit (Gagwit) 2.0\n";
  const std::string usage = "\n" + kBanner +
                            "\nUsage: GAGWIT filename\n\n"
                            "Where filename is the name of the configuration file.\n";
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string out;  // all of it, or for --help its first line
    std::string err;
    bool writes;
  } cases[] = {
      {{"--help"}, 0, help, "", false},
      {{"--help", "gagwit.cfg"}, 0, help, "", false},
      {{"--version"}, 0, version, "", false},
      {{"--version", "--help"}, 0, version, "", false},
      {{"--"}, 2, usage, "", false},
      {{"--", "gagwit.cfg"}, 0, kBanner, "", true},
      {{"my jokes.cfg"}, 0, kBanner, "", true},
      // Anything else is a name, as it always was.
      {{"--", "--help"}, 1, kBanner, "File Not Found! - --HELP\n", false},
      {{"--HELP"}, 1, kBanner, "File Not Found! - --HELP\n", false},
      {{"-h"}, 1, kBanner, "File Not Found! - -H\n", false},
      {{"/?"}, 1, kBanner, "File Not Found! - /?\n", false},
      {{"--x.cfg"}, 1, kBanner, "File Not Found! - --X.CFG\n", false},
      {{"gagwit.cfg", "--help"}, 1, kBanner, "File Not Found! - GAGWIT.CFG --HELP\n", false},
  };
  for (const Case& test : cases) {
    std::string trace;
    for (const std::string& word : test.arguments) trace += "[" + word + "]";
    SCOPED_TRACE(trace);
    // Removed before every case, so that finding the file afterwards proves this run wrote it.
    std::remove((dir / "joke.txt").c_str());
    RunResult result = run(test.arguments);
    EXPECT_EQ(result.status, test.status);
    // The help is checked by its first line and by its mentions of the manual page and the
    // checking program, so its wording can change without breaking this test.
    if (test.out == help) {
      EXPECT_EQ(result.out.substr(0, help.size()), help);
      EXPECT_NE(result.out.find("gagwit(1)"), std::string::npos);
      EXPECT_NE(result.out.find("gagwit-check"), std::string::npos);
    } else {
      EXPECT_EQ(result.out, test.out);
    }
    EXPECT_EQ(result.err, test.err);
    EXPECT_EQ(fileExists(dir / "joke.txt"), test.writes);
  }
}

TEST_F(EndToEndConsoleTest, ABrokenOrClosedConsoleDoesNotStopTheRun) {
  writeConfig();
  // With a single joke between the separators the random choice has one outcome, and the display
  // file can be compared exactly.
  writeFile(dir / "jokes.dat", crlf({"***", "one", "***"}));
  for (Output output : {Output::kBrokenPipe, Output::kClosed}) {
    writeEarlierBulletins();
    RunResult result = run({"gagwit.cfg"}, output);
    // Lost console text must not change the exit status: both display files are still written.
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(readFile(dir / "joke.txt"), (Bulletin{"Joke", {"one"}, "", ""}.plain()));
    // The first seven bytes are the clear-screen mark with its CR LF.
    EXPECT_EQ(readFile(dir / "joke.ans").substr(0, 7), "@CLS@\r\n");
  }
}

TEST_F(EndToEndConsoleTest, TerminalGetsColoursAndTheReset) {
  if (!testing::hasPseudoTerminals()) GTEST_SKIP() << "no pseudo-terminals on this system";
  const std::string blue = "\x1b[1;34;40m";
  const std::string white = "\x1b[1;37;40m";
  const std::string banner = blue + "Gagwit Version 2.0 by Zelvane\n" + white +
                             "Zelvane's Joke of the Day\n"
                             "(C) 2026 The Gagwit developers. Free to use, copy and share.\n"
                             "\x1b[0;37;40m";
  const std::string reset = "\x1b[0m\x1b[1A\n";
  writeConfig();
  writeFile(dir / "jokes.dat", crlf({"***", "one", "***"}));
  RunResult result = testing::runBinaryOnTerminal(dir.path(), {"gagwit.cfg"});
  EXPECT_EQ(result.status, 0);
  // A successful run shows nothing between the banner and the reset.
  EXPECT_EQ(result.out, banner + reset);

  result = testing::runBinaryOnTerminal(dir.path(), {"none.cfg"});
  EXPECT_EQ(result.status, 1);
  // On the terminal both streams land in one output, so this also checks their order: the banner
  // is flushed before the message is written, and the reset comes last.
  EXPECT_EQ(result.out, banner + "File Not Found! - NONE.CFG\n" + reset);

  // The user may ask for no colours, and a dumb terminal gets none.
  for (const char* setting : {"NO_COLOR=1", "TERM=dumb"}) {
    result = testing::runBinaryOnTerminal(dir.path(), {"none.cfg"}, {setting});
    EXPECT_EQ(result.status, 1);
    // With colours refused the reset disappears as well, including its line end.
    EXPECT_EQ(result.out, kBanner + "File Not Found! - NONE.CFG\n") << setting;
  }
  // An empty NO_COLOR refuses nothing, so the colours are back.
  result = testing::runBinaryOnTerminal(dir.path(), {"none.cfg"}, {"NO_COLOR="});
  EXPECT_EQ(result.out, banner + "File Not Found! - NONE.CFG\n" + reset);

  // Help and version clear nothing and give no colours, but the reset still ends the run.
  for (const char* option : {"--help", "--version"}) {
    result = testing::runBinaryOnTerminal(dir.path(), {option});
    EXPECT_EQ(result.status, 0);
    // The first escape character stands exactly where the reset begins, so there is none in the
    // text before it.
    EXPECT_EQ(result.out.find('\x1b'), result.out.size() - reset.size()) << option;
    EXPECT_TRUE(result.out.ends_with(reset)) << option;
  }

  result = testing::runBinaryOnTerminal(dir.path(), {});
  EXPECT_EQ(result.status, 2);
  // Cuts off the banner's last ten bytes, the light grey code, because the usage screen goes on to
  // green without setting it.
  EXPECT_EQ(result.out, "\x1b[2J\x1b[H\n" + banner.substr(0, banner.size() - 10) + "\n" +
                            "\x1b[1;32;40mUsage: \x1b[1;33;40mGAGWIT filename\n\n" + blue +
                            "Where filename is the name of the configuration file.\n" + reset);
}

}  // namespace
}  // namespace gagwit
