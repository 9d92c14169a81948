// Runs of the built gagwit-check in a fresh folder: its report, its exit status, and that it
// writes nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/fixtures.h"
#include "testing/test_process.h"

namespace gagwit {
namespace {

using testing::crlf;
using testing::listFolder;
using testing::readFile;
using testing::RunResult;
using testing::TempDir;
using testing::writeFile;

// Three separators, hence two jokes. Cases that are not about the data use it so that the survey
// adds no warnings.
const std::string kJokes = crlf({"***", "one", "***", "two", "***"});

// GoogleTest builds a new fixture object for each test, so each starts in its own folder. The
// cases inside one test share it.
class CheckTest : public ::testing::Test {
 protected:
  void writeConfig(const std::vector<std::string>& lines) {
    writeFile(dir / "gagwit.cfg", crlf(lines));
  }

  // Runs the check, and checks that it left the folder as it was.
  RunResult check(const std::vector<std::string>& arguments = {"gagwit.cfg"}) {
    // Comparing listings catches a file created or removed by the check, including a temporary one
    // left behind.
    std::vector<std::string> before = listFolder(dir.path());
    RunResult result = testing::runCheckBinary(dir.path(), arguments);
    EXPECT_EQ(listFolder(dir.path()), before);
    // Holds for failing checks too: the report, with the messages a run would show, belongs on
    // standard output.
    EXPECT_EQ(result.err, "");
    return result;
  }

  TempDir dir;
};

// Compares the whole output, so a change in wording, order or an added line shows up here. The
// other tests look for single lines.
TEST_F(CheckTest, AGoodConfigurationGetsAReportAndNothingIsWritten) {
  // The colours are given in lower case and reported in upper case, while the file names keep
  // their spelling.
  writeConfig({"Joke", "jokes.dat", "bright white", "yellow", "joke.ans", "joke.txt"});
  writeFile(dir / "jokes.dat", kJokes);
  RunResult result = check();
  EXPECT_EQ(result.status, 0);
  // Where names ignore case, they are opened as written.
  std::string found = testing::namesIgnoreCase() ? "GAGWIT.CFG" : "gagwit.cfg";
  EXPECT_EQ(result.out, "Configuration file: GAGWIT.CFG, found as " + found +
                            "\n"
                            "Title colour: BRIGHT WHITE, ESC[1;37;40m\n"
                            "Joke colour: YELLOW, ESC[1;33;40m\n"
                            "Joke data file: jokes.dat, found as jokes.dat: 2 jokes\n"
                            "Colour display file: joke.ans, found as joke.ans\n"
                            "Plain display file: joke.txt, found as joke.txt\n"
                            "A run would succeed.\n");
}

TEST_F(CheckTest, WarningsAndFailuresSayWhatIsWrong) {
  struct Case {
    const char* comment;
    // The exact bytes of the file rather than a list of lines, so that a case can hold a
    // byte-order mark or bare LF line ends.
    std::string config;
    std::string jokes;
    // Warnings alone leave this at 0; 1 stands for a run that would fail.
    int status;
    std::vector<std::string> said;  // lines the report holds
    std::string spare = {};         // a file put beside the display files first, when not empty
  } cases[] = {
      {"a typo in a colour",
       crlf({"Joke", "jokes.dat", "Yelow", "grey ", "joke.ans", "joke.txt"}),
       kJokes,
       0,
       {"Warning: line 3 (the title's colour) names no colour of the table: \"YELOW\"; did you "
        "mean YELLOW?",
        "Warning: line 4 (the jokes' colour) names no colour of the table: \"GREY \", with spaces "
        "around it; did you mean GREY?"}},
      {"swapped display files and a space after a name",
       crlf({"Joke", "jokes.dat", "grey", "grey", "joke.asc", "joke.ans "}),
       kJokes,
       0,
       {"Warning: line 6 has spaces around the file name \"joke.ans \"; they are part of the name",
        "Warning: lines 5 and 6 look swapped: line 5 names the colour file (.ans), line 6 the "
        "plain file (.asc)"}},
      {"a byte-order mark",
       "\xef\xbb\xbf" + crlf({"Joke", "jokes.dat", "grey", "grey", "a", "b"}),
       kJokes,
       0,
       {"Warning: the configuration starts with a byte-order mark, which becomes part of the "
        "title; save it without one"}},
      {"LF line ends",
       "Joke\njokes.dat\ngrey\ngrey\njoke.ans\njoke.txt\n",
       kJokes,
       1,
       {"File Not Found! - GAGWIT.CFG",
        "A run would fail: 1 line; a configuration has six lines ending in CR LF; the lines end in "
        "LF only; convert the file to CR LF line ends, for example with unix2dos."}},
      {"five lines",
       crlf({"Joke", "jokes.dat", "grey", "grey", "joke.ans"}),
       kJokes,
       1,
       {"File Not Found! - GAGWIT.CFG",
        "A run would fail: 5 lines; a configuration has six lines ending in CR LF."}},
      {"no data file",
       crlf({"Joke", "none.dat", "grey", "grey", "joke.ans", "joke.txt"}),
       kJokes,
       1,
       {"No Joke Data file Found!", "A run would fail: No such file or directory."}},
      {"another program's separators",
       crlf({"Joke", "jokes.dat", "grey", "grey", "joke.ans", "joke.txt"}),
       crlf({"%", "one", "%", "two", "%"}),
       1,
       {"No Jokes in data file! - jokes.dat",
        "A run would fail: 0 separator lines; jokes stand between lines of exactly ***; lines of "
        "% look like another program's separators."}},
      {"a missing display folder",
       crlf({"Joke", "jokes.dat", "grey", "grey", "joke.ans", "nodir/joke.txt"}),
       kJokes,
       1,
       {"Cannot write Display file! - nodir/joke.txt: No such file or directory"}},
      {"a display file that is an input",
       crlf({"Joke", "jokes.dat", "grey", "grey", "JOKES.DAT", "joke.txt"}),
       kJokes,
       1,
       {"Display file is an input file! - JOKES.DAT"}},
      {"lines a run shows badly",
       crlf({"Joke", "jokes.dat", "grey", "grey", "joke.ans", "joke.txt"}),
       crlf({"a header", "***", "*** ", std::string(90, 'w'),
             "***",      "1",   "2",    "3",
             "4",        "5",   "6",    "7",
             "8",        "9",   "10",   "11",
             "12",       "13",  "***",  "an unfinished joke"}),
       0,
       {"Warning: 1 line of text before the first *** line, never shown",
        "Warning: 1 line of text after the last *** line, never shown",
        "Warning: 1 line looks like a separator but is not exactly *** (3); it shows as a joke "
        "line",
        "Warning: 1 joke is taller than 12 lines, too tall for one screen (2)",
        "Warning: 1 joke has lines wider than 79 columns (1)",
        "A run would succeed, with the warnings above."}},
      {"a joke of 12 lines fits the screen, one of 13 does not",
       crlf({"Joke", "jokes.dat", "grey", "grey", "joke.ans", "joke.txt"}),
       crlf({"***", "1", "2", "3", "4", "5", "6", "7", "8", "9",  "10", "11", "12", "***",
             "1",   "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "***"}),
       0,
       {"Warning: 1 joke is taller than 12 lines, too tall for one screen (2)"}},
      {"a line of 79 columns fits the screen, one of 80 does not",
       crlf({"Joke", "jokes.dat", "grey", "grey", "joke.ans", "joke.txt"}),
       crlf({"***", std::string(79, 'w'), "***", std::string(80, 'w'), "***"}),
       0,
       {"Warning: 1 joke has lines wider than 79 columns (2)"}},
      {"tabs near the start of a short line: nine and seven letters fit, ten and eight do not",
       crlf({"Joke", "jokes.dat", "grey", "grey", "joke.ans", "joke.txt"}),
       crlf({"***", std::string(9, '\t') + "letters", "***", std::string(10, '\t') + "eightchr",
             "***"}),
       0,
       {"Warning: 1 joke has lines wider than 79 columns (2)"}},
      {"a plain display file named as a colour file",
       crlf({"Joke", "jokes.dat", "grey", "grey", "joke.col", "joke.ans"}),
       kJokes,
       0,
       {"Warning: lines 5 and 6 look swapped: line 5 names the colour file (.ans), line 6 the "
        "plain file (.asc)"}},
      {"a colour name two edits away",
       crlf({"Joke", "jokes.dat", "yelo", "grey", "joke.ans", "joke.txt"}),
       kJokes,
       0,
       {"Warning: line 3 (the title's colour) names no colour of the table: \"YELO\"; did you "
        "mean YELLOW?"}},
      {"a spare file beside a display file",
       crlf({"Joke", "jokes.dat", "grey", "grey", "joke.ans", "joke.txt"}),
       kJokes,
       0,
       {"Warning: 1 file beside joke.txt left by runs that ended before their cleanup; a later "
        "run removes them once they are an hour old"},
       ".joke.txt.99999-0.gagwit-new"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.comment);
    // Both files are rewritten in each round, because the cases share one folder and the previous
    // one may have left other contents.
    writeFile(dir / "gagwit.cfg", test.config);
    writeFile(dir / "jokes.dat", test.jokes);
    // Written before check() takes its first listing, so the spare file appears in both listings
    // and does not count as a change.
    if (!test.spare.empty()) writeFile(dir / test.spare, "x");
    RunResult result = check();
    // Removed again, or later cases would get the warning about leftovers as well.
    if (!test.spare.empty()) std::filesystem::remove(dir / test.spare);
    EXPECT_EQ(result.status, test.status) << result.out;
    for (const std::string& line : test.said) {
      // The added line end ties the expected text to the end of a report line: "screen (2)" does
      // not match a warning that ends in "(2, 3)". Where the line starts is not checked.
      EXPECT_NE(result.out.find(line + "\n"), std::string::npos) << line << "\n" << result.out;
    }
  }
}

// Whether `checked` says what `run` met: success where it succeeded, and otherwise the run's own
// message.
void expectSameVerdict(const RunResult& checked, const RunResult& run) {
  EXPECT_EQ(checked.status, run.status) << checked.out << run.err;
  // Takes the first line of the run's errors with its line end. Without a line end, find gives
  // npos, npos + 1 wraps to 0 and the message is empty.
  std::string message = run.err.substr(0, run.err.find('\n') + 1);
  // A run must print a message exactly when it fails. Without this, an empty message would be
  // found in whatever the check printed and the test below would prove nothing.
  EXPECT_EQ(run.status != 0, !message.empty());
  if (run.status != 0) {
    EXPECT_NE(checked.out.find(message), std::string::npos) << checked.out << run.err;
  }
}

// Each setup is checked, then run, by this user and by one who may write nothing there: the
// check says a run would succeed where the run succeeds, and otherwise shows the run's message.
TEST_F(CheckTest, PredictsTheRunsVerdict) {
  // No expected status or text is listed, since the run itself supplies both.
  struct Case {
    const char* comment;
    std::vector<std::string> config;  // empty: the configuration is `argument`
    // The default fits the cases that write gagwit.cfg. The device case names its input here and
    // leaves `config` empty.
    std::string argument = "gagwit.cfg";
  };
  std::vector<Case> cases = {
      {"a good configuration", {"Joke", "jokes.dat", "grey", "grey", "joke.ans", "joke.txt"}},
      {"a folder named as the colour file",
       {"Joke", "jokes.dat", "grey", "grey", "folder", "joke.txt"}},
      {"a missing display folder",
       {"Joke", "jokes.dat", "grey", "grey", "joke.ans", "nodir/joke.txt"}},
      {"endless input as the configuration", {}, testing::deviceName()},
  };
  // Needed by the case that names a folder as its colour file.
  testing::makeFolder(dir / "folder");
  writeFile(dir / "jokes.dat", kJokes);
  // Added at run time, because not every system or file system can make a FIFO. The case checks
  // that the check returns with a verdict instead of waiting on the pipe.
  if (testing::makeFifo(dir / "pipe.ans")) {
    cases.push_back({"a FIFO named as the colour file, where a run would wait",
                     {"Joke", "jokes.dat", "grey", "grey", "pipe.ans", "joke.txt"}});
  }
  // Both links lead to same.txt, which does not exist, so the clash has to be found from where the
  // links lead and not by comparing two existing files.
  if (testing::makeSymbolicLink("same.txt", dir / "a.lnk") &&
      testing::makeSymbolicLink("same.txt", dir / "b.lnk")) {
    cases.push_back({"two links to one file not there yet",
                     {"Joke", "jokes.dat", "grey", "grey", "a.lnk", "b.lnk"}});
  }
  for (const Case& test : cases) {
    SCOPED_TRACE(test.comment);
    // An empty `config` writes nothing; the configuration then comes from `argument`.
    if (!test.config.empty()) writeFile(dir / "gagwit.cfg", crlf(test.config));
    expectSameVerdict(check({test.argument}), testing::runBinary(dir.path(), {test.argument}));
    // A successful run creates display files, through the links as same.txt. They are removed so
    // that the next user and the next case start without them; remove just returns false for a
    // name that is not there.
    for (const char* name : {"joke.ans", "joke.txt", "same.txt"})
      std::filesystem::remove(dir / name);
    // And as a user who may write nothing here.
    if (testing::canRunAsOthers()) {
      SCOPED_TRACE("as nobody");
      const testing::Account nobody = {65534, 65534, {65534}};
      // The two calls differ in the last argument alone: with true, the result takes the place of
      // the check's, without it that of the run.
      expectSameVerdict(testing::runBinaryAs(nobody, dir.path(), {test.argument}, true),
                        testing::runBinaryAs(nobody, dir.path(), {test.argument}));
    }
  }
}

TEST_F(CheckTest, ACommandLineAsGnuToolsTakeIt) {
  // The braces pass an empty list of arguments, not the default one, so no configuration is named.
  RunResult usage = check({});
  EXPECT_EQ(usage.status, 2);
  EXPECT_TRUE(usage.out.starts_with("Usage: gagwit-check CONFIG\n"));
  RunResult help = check({"--help"});
  EXPECT_EQ(help.status, 0);
  // The same text in full, though one is an answer with status 0 and the other a usage error with
  // status 2.
  EXPECT_EQ(help.out, usage.out);
  RunResult version = check({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "gagwit-check (Gagwit) 2.0\n");
}

}  // namespace
}  // namespace gagwit
