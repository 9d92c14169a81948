// Runs of the built gagwit binary in a fresh folder, checking the exit status, both console
// streams and both display files byte for byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/bulletin.h"
#include "testing/fixtures.h"
#include "testing/test_process.h"

namespace gagwit {
namespace {

using testing::Bulletin;
using testing::crlf;
using testing::fileExists;
using testing::kEarlierColour;
using testing::kEarlierPlain;
using testing::Output;
using testing::readFile;
using testing::RunResult;
using testing::TempDir;
using testing::writeFile;

const std::string kBanner =
    "Gagwit Version 2.0 by Zelvane\nZelvane's Joke of the Day\n"
    "(C) 2026 The Gagwit developers. Free to use, copy and share.\n";

class EndToEndTest : public ::testing::Test {
 protected:
  // Writes a configuration of title "Joke", white on yellow, naming the three other files.
  void writeConfig(const std::string& data = "jokes.dat", const std::string& colour = "joke.ans",
                   const std::string& plain = "joke.txt") {
    writeFile(dir / "gagwit.cfg",
              crlf({"Joke", data, "bright white", "yellow", colour, plain}) + "ignored\r\n");
  }

  void writeEarlierBulletins() {
    writeFile(dir / "joke.txt", kEarlierPlain);
    writeFile(dir / "joke.ans", kEarlierColour);
  }

  void expectEarlierBulletinsKept() {
    EXPECT_EQ(readFile(dir / "joke.txt"), kEarlierPlain);
    EXPECT_EQ(readFile(dir / "joke.ans"), kEarlierColour);
  }

  RunResult run(const std::vector<std::string>& arguments = {"gagwit.cfg"},
                Output output = Output::kCaptured) {
    return testing::runBinary(dir.path(), arguments, output);
  }

  TempDir dir;
};

TEST_F(EndToEndTest, FullRunWritesBothFilesExactly) {
  writeConfig();
  writeFile(dir / "jokes.dat", crlf({"My jokes, one per night", "***", "Why the long face?",
                                     "\x1b[5mNeigh.", "***", "not yet finished"}));
  writeFile(dir / "joke.txt", std::string(5000, 'x'));  // a longer earlier bulletin
  RunResult result = run();
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kBanner);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(readFile(dir / "joke.txt"),
            "@CLS@\r\n \r\n \r\n \r\n \r\n \r\nJoke\r\n \r\n \r\n"
            "Why the long face?\r\n\x1b[5mNeigh.\r\n \r\n \r\n \r\n@MORE@\r\n");
  EXPECT_EQ(readFile(dir / "joke.ans"),
            "@CLS@\r\n \r\n \r\n \r\n \r\n \r\n\x1b[1;37;40mJoke\r\n \r\n \r\n"
            "\x1b[1;33;40mWhy the long face?\r\n\x1b[1;33;40m\x1b[5mNeigh.\r\n"
            " \r\n \r\n \r\n@MORE@\r\n\x1b[0m\r\n");
}

TEST_F(EndToEndTest, EachRunShowsOneWholeJoke) {
  writeConfig();
  writeFile(dir / "jokes.dat", crlf({"***", "one", "***", "two", "two b", "***", "", "***"}));
  const std::vector<std::vector<std::string>> jokes = {{"one"}, {"two", "two b"}, {""}};
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(run().status, 0);
    std::string plain = readFile(dir / "joke.txt");
    auto bulletin = [](const std::vector<std::string>& joke) {
      return Bulletin{"Joke", joke, "\x1b[1;37;40m", "\x1b[1;33;40m"};
    };
    auto shown = std::find_if(jokes.begin(), jokes.end(),
                              [&](const auto& joke) { return plain == bulletin(joke).plain(); });
    ASSERT_NE(shown, jokes.end()) << plain;
    EXPECT_EQ(readFile(dir / "joke.ans"), bulletin(*shown).colour());
  }
}

TEST_F(EndToEndTest, UsageScreenWithoutArgument) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, {"   "}, {"", ""}, {"\rx"}}) {
    RunResult result = run(arguments);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "\n" + kBanner +
                              "\nUsage: GAGWIT filename\n\n"
                              "Where filename is the name of the configuration file.\n");
    EXPECT_EQ(result.err, "");
  }
}

TEST_F(EndToEndTest, OptionsStandBeforeTheName) {
  writeConfig();
  writeFile(dir / "jokes.dat", crlf({"***", "one", "***"}));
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
    std::remove((dir / "joke.txt").c_str());
    RunResult result = run(test.arguments);
    EXPECT_EQ(result.status, test.status);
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

TEST_F(EndToEndTest, ConfigurationNotFound) {
  writeFile(dir / "short.cfg", crlf({"Joke", "jokes.dat", "grey", "grey", "joke.ans"}));
  testing::makeFolder(dir / "folder.cfg");
  const std::string longName(63, 'n');
  // A device that reads as endless NUL bytes (/dev/zero) or as nothing at all (NUL).
  std::string device = testing::deviceName();
  std::transform(device.begin(), device.end(), device.begin(),
                 [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"my.cfg"}, "File Not Found! - MY.CFG\n"},
      {{"short.cfg"}, "File Not Found! - SHORT.CFG\n"},
      {{"folder.cfg"}, "File Not Found! - FOLDER.CFG\n"},
      {{"no", "such", "file"}, "File Not Found! - NO SUCH FILE\n"},
      {{longName}, "File Not Found! - \n" + std::string(63, 'N') + "\n"},
      {{testing::deviceName()}, "File Not Found! - " + device + "\n"},
  };
  writeEarlierBulletins();
  for (const Case& test : cases) {
    SCOPED_TRACE(test.message);
    RunResult result = run(test.arguments);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, kBanner);
    EXPECT_EQ(result.err, test.message);
  }
  expectEarlierBulletinsKept();
}

TEST_F(EndToEndTest, JokeDataFileNotFound) {
  testing::makeFolder(dir / "folder");
  std::vector<std::string> names = {"missing.dat", "folder", testing::deviceName(), ""};
  if (testing::makeFifo(dir / "fifo")) names.push_back("fifo");  // a FIFO is read only once
  writeEarlierBulletins();
  for (const std::string& data : names) {
    SCOPED_TRACE(data);
    writeConfig(data);
    RunResult result = run();
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, kBanner);
    EXPECT_EQ(result.err, "No Joke Data file Found!\n");
  }
  expectEarlierBulletinsKept();
}

TEST_F(EndToEndTest, FewerThanTwoSeparatorsTouchNoDisplayFile) {
  writeConfig();
  writeEarlierBulletins();
  for (const std::string& data :
       {std::string(), crlf({"a joke with no frame"}), crlf({"***", "half"})}) {
    writeFile(dir / "jokes.dat", data);
    RunResult result = run();
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "No Jokes in data file! - jokes.dat\n");
  }
  expectEarlierBulletinsKept();
  // With no earlier bulletin, none is created.
  std::remove((dir / "joke.txt").c_str());
  std::remove((dir / "joke.ans").c_str());
  EXPECT_EQ(run().status, 1);
  EXPECT_FALSE(fileExists(dir / "joke.txt"));
  EXPECT_FALSE(fileExists(dir / "joke.ans"));
}

TEST_F(EndToEndTest, NamesAreFoundInAnyCase) {
  testing::makeFolder(dir / "Bbs");
  writeFile(dir / "Bbs/Gagwit.Cfg",
            crlf({"Joke", "BBS/JOKES.DAT", "grey", "grey", "bbs/New.Ans", "BBS/JOKE.TXT"}));
  writeFile(dir / "Bbs/Jokes.dat", crlf({"***", "one", "***"}));
  writeFile(dir / "Bbs/joke.txt", kEarlierPlain);
  RunResult result = run({"bbs/gagwit.cfg"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(readFile(dir / "Bbs/joke.txt"), (Bulletin{"Joke", {"one"}, "", ""}.plain()));
  EXPECT_EQ(readFile(dir / "Bbs/New.Ans").substr(0, 5), "@CLS@");
  if (!testing::namesIgnoreCase()) {
    EXPECT_FALSE(fileExists(dir / "Bbs/JOKE.TXT"));
  }
}

TEST_F(EndToEndTest, DisplayFilesMayNotOverwriteAnInput) {
  const std::string jokes = crlf({"***", "one", "***"});
  writeFile(dir / "jokes.dat", jokes);
  std::filesystem::create_hard_link(dir / "jokes.dat", dir / "hard.dat");
  // Messages name files as resolved: in the case found on disk, or as written where names
  // ignore case anyway.
  bool asWritten = testing::namesIgnoreCase();
  struct Case {
    std::string colour;
    std::string plain;
    std::string message;
  };
  std::vector<Case> cases = {
      {"same.txt", "same.txt", "Display files are the same file! - same.txt\n"},
      {"same.txt", "./same.txt", "Display files are the same file! - ./same.txt\n"},
      {"joke.ans", "jokes.dat", "Display file is an input file! - jokes.dat\n"},
      {"joke.ans", "hard.dat", "Display file is an input file! - hard.dat\n"},
      // Named as the configuration names them, found in any case.
      {"JOKES.DAT", "joke.txt", "Display file is an input file! - JOKES.DAT\n"},
      {"GAGWIT.CFG", "joke.txt", "Display file is an input file! - GAGWIT.CFG\n"},
  };
  if (asWritten) {
    cases.push_back({"same.txt", "SAME.TXT", "Display files are the same file! - SAME.TXT\n"});
  }
  if (testing::makeSymbolicLink("jokes.dat", dir / "link.dat")) {
    cases.push_back({"joke.ans", "link.dat", "Display file is an input file! - link.dat\n"});
  }
  // Two links to one file that is not there yet: the run would write it twice.
  if (testing::makeSymbolicLink("same.txt", dir / "a.lnk") &&
      testing::makeSymbolicLink("./same.txt", dir / "b.lnk")) {
    cases.push_back({"a.lnk", "b.lnk", "Display files are the same file! - b.lnk\n"});
    cases.push_back({"a.lnk", "same.txt", "Display files are the same file! - same.txt\n"});
  }
  for (const Case& test : cases) {
    SCOPED_TRACE(test.message);
    writeConfig("jokes.dat", test.colour, test.plain);
    std::string config = readFile(dir / "gagwit.cfg");
    RunResult result = run();
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, test.message);
    EXPECT_EQ(readFile(dir / "jokes.dat"), jokes);
    EXPECT_EQ(readFile(dir / "gagwit.cfg"), config);
    EXPECT_FALSE(fileExists(dir / "same.txt"));
    EXPECT_FALSE(fileExists(dir / "joke.txt"));
    EXPECT_FALSE(fileExists(dir / "joke.ans"));
  }
}

TEST_F(EndToEndTest, DisplayFileThatCannotBeWritten) {
  writeFile(dir / "jokes.dat", crlf({"***", "one", "***"}));
  testing::makeFolder(dir / "folder");
  struct Case {
    const char* colour;
    const char* reason;
  } cases[] = {
      {"", "No such file or directory"},
      {"folder", "Is a directory"},
      {"folder/", "Is a directory"},
      {"missing/joke.ans", "No such file or directory"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.colour);
    writeEarlierBulletins();
    writeConfig("jokes.dat", test.colour, "joke.txt");
    RunResult result = run();
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Cannot write Display file! - " + std::string(test.colour) + ": " +
                              test.reason + "\n");
    EXPECT_EQ(readFile(dir / "joke.txt"), kEarlierPlain);
    EXPECT_EQ(
        testing::listFolder(dir.path()),
        (std::vector<std::string>{"folder", "gagwit.cfg", "joke.ans", "joke.txt", "jokes.dat"}));
  }
  writeConfig("jokes.dat", "joke.ans", "missing/joke.txt");
  RunResult result = run();
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "Cannot write Display file! - missing/joke.txt: No such file or directory\n");
  if (fileExists("/dev/full")) {
    writeConfig("jokes.dat", "/dev/full", "joke.txt");
    result = run();
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Cannot write Display file! - /dev/full: No space left on device\n");
  }
}

TEST_F(EndToEndTest, ABrokenOrClosedConsoleDoesNotStopTheRun) {
  writeConfig();
  writeFile(dir / "jokes.dat", crlf({"***", "one", "***"}));
  for (Output output : {Output::kBrokenPipe, Output::kClosed}) {
    writeEarlierBulletins();
    RunResult result = run({"gagwit.cfg"}, output);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(readFile(dir / "joke.txt"), (Bulletin{"Joke", {"one"}, "", ""}.plain()));
    EXPECT_EQ(readFile(dir / "joke.ans").substr(0, 7), "@CLS@\r\n");
  }
}

TEST_F(EndToEndTest, TerminalGetsColoursAndTheReset) {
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
  EXPECT_EQ(result.out, banner + reset);

  result = testing::runBinaryOnTerminal(dir.path(), {"none.cfg"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, banner + "File Not Found! - NONE.CFG\n" + reset);

  // The user may ask for no colours, and a dumb terminal gets none.
  for (const char* setting : {"NO_COLOR=1", "TERM=dumb"}) {
    result = testing::runBinaryOnTerminal(dir.path(), {"none.cfg"}, {setting});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, kBanner + "File Not Found! - NONE.CFG\n") << setting;
  }
  result = testing::runBinaryOnTerminal(dir.path(), {"none.cfg"}, {"NO_COLOR="});
  EXPECT_EQ(result.out, banner + "File Not Found! - NONE.CFG\n" + reset);

  // Help and version clear nothing and give no colours, but the reset still ends the run.
  for (const char* option : {"--help", "--version"}) {
    result = testing::runBinaryOnTerminal(dir.path(), {option});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out.find('\x1b'), result.out.size() - reset.size()) << option;
    EXPECT_TRUE(result.out.ends_with(reset)) << option;
  }

  result = testing::runBinaryOnTerminal(dir.path(), {});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "\x1b[2J\x1b[H\n" + banner.substr(0, banner.size() - 10) + "\n" +
                            "\x1b[1;32;40mUsage: \x1b[1;33;40mGAGWIT filename\n\n" + blue +
                            "Where filename is the name of the configuration file.\n" + reset);
}

}  // namespace
}  // namespace gagwit
