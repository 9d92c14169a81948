// Runs of the built gagwit with --no-repeat: every joke once before any joke again.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "testing/fixtures.h"
#include "testing/test_process.h"

namespace gagwit {
namespace {

using testing::configFor;
using testing::fileExists;
using testing::listFolder;
using testing::readFile;
using testing::RunResult;
using testing::TempDir;
using testing::writeFile;

// A collection of the one-line jokes "joke 1" to "joke `count`".
std::string jokesUpTo(int count) {
  std::string jokes = "***\r\n";
  // The separator that closes one joke opens the next, so n jokes need n + 1 separators:
  // jokesUpTo(2) has three.
  for (int i = 1; i <= count; ++i) jokes += "joke " + std::to_string(i) + "\r\n***\r\n";
  return jokes;
}

// Each test gets its own folder with a configuration in it and writes the jokes itself. The
// rotation is kept in a file named after the plain display file, and it carries the state from one
// run to the next.
class NoRepeatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    writeFile(dir / "gagwit.cfg", configFor("jokes.dat", "joke.ans", "joke.txt"));
  }

  // Runs gagwit --no-repeat, which must succeed, and returns the number of the joke it showed.
  int runOnce() {
    RunResult result = testing::runBinary(dir.path(), {"--no-repeat", "gagwit.cfg"});
    EXPECT_EQ(result.status, 0) << result.err;
    // A run that finds a damaged rotation succeeds too but says so, so silence is checked as well
    // as the status.
    EXPECT_EQ(result.err, "");
    return shownJoke();
  }

  // The number of the joke the plain display file shows; 0 when it shows none of ours.
  int shownJoke() {
    std::string plain = readFile(dir / "joke.txt");
    // The line end and the small j keep the heading "Joke" from matching.
    std::size_t at = plain.find("\r\njoke ");
    // The text searched for is 7 characters long: CR, LF, "joke" and a space. stoi then reads
    // digits up to the next CR, so "\r\njoke 12\r\n" gives 12.
    return at == std::string::npos ? 0 : std::stoi(plain.substr(at + 7));
  }

  std::string rotation() { return readFile(dir / "joke.txt.rotation"); }

  TempDir dir;
};

TEST_F(NoRepeatTest, EveryJokeOnceThenANewOrderThatDoesNotStartWithTheLast) {
  for (int count : {1, 2, 5}) {
    SCOPED_TRACE(std::to_string(count) + " jokes");
    writeFile(dir / "jokes.dat", jokesUpTo(count));
    // Without this, the cycle of the previous count would carry over into this one.
    std::remove((dir / "joke.txt.rotation").c_str());
    // 0 is no joke's number, so the first cycle passes the check against the last joke.
    int last = 0;
    for (int cycle = 0; cycle < 4; ++cycle) {
      std::set<int> seen;
      for (int i = 0; i < count; ++i) {
        int joke = runOnce();
        ASSERT_TRUE(joke >= 1 && joke <= count) << joke;
        // insert reports false for a number already seen. As `count` runs give `count` different
        // numbers from 1 to `count`, each joke has then been shown once.
        EXPECT_TRUE(seen.insert(joke).second) << "joke " << joke << " twice in cycle " << cycle;
        // A collection of one joke has to repeat it, so the rule holds from two jokes on.
        if (i == 0 && count >= 2) {
          EXPECT_NE(joke, last) << "cycle " << cycle;
        }
        last = joke;
      }
    }
  }
  // One line, whatever the collection.
  std::string state = rotation();
  // The last cycle of 5 has just ended. The full count stays in the file, and the next cycle
  // begins only with the next run.
  EXPECT_TRUE(state.starts_with("gagwit-rotation 1 jokes=5 shown=5 key=")) << state;
  EXPECT_EQ(state.find('\n'), state.size() - 1);
}

TEST_F(NoRepeatTest, JokesAddedJoinTheNextCycleAndFewerJokesBeginANewOne) {
  writeFile(dir / "jokes.dat", jokesUpTo(4));
  // The set drops duplicates, so a joke shown twice would leave fewer than four numbers for the
  // comparison below.
  std::set<int> seen = {runOnce(), runOnce()};
  writeFile(dir / "jokes.dat", jokesUpTo(6));
  seen.insert(runOnce());
  seen.insert(runOnce());
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4})) << "the cycle goes on over the jokes it began with";
  std::set<int> next;
  // The old cycle ended at its fourth joke, so these six runs make up one whole cycle over the
  // larger collection.
  for (int i = 0; i < 6; ++i) next.insert(runOnce());
  EXPECT_EQ(next.size(), 6u) << "the next cycle holds the jokes added";
  // Starts another cycle of 6 jokes, so that the collection shrinks in the middle of one.
  runOnce();
  writeFile(dir / "jokes.dat", jokesUpTo(3));
  EXPECT_LE(runOnce(), 3);
  // shown=1 proves a new cycle: going on with the old one would have counted 2.
  EXPECT_TRUE(rotation().starts_with("gagwit-rotation 1 jokes=3 shown=1 ")) << rotation();
}

TEST_F(NoRepeatTest, ADamagedRotationBeginsANewCycleAndANewerOneIsLeftAlone) {
  writeFile(dir / "jokes.dat", jokesUpTo(3));
  // Damage costs only the place in the cycle, so the run warns and goes on. A higher format
  // number, 2 instead of 1, makes it fail, so that a state it cannot read is not overwritten.
  struct Case {
    const char* comment;
    std::string state;
    int status;
    std::string err;
  } cases[] = {
      {"garbage", "hello\n", 0, "Rotation file damaged, a new cycle begins! - joke.txt.rotation\n"},
      {"cut short", "gagwit-rotation 1 jokes=3 sho", 0,
       "Rotation file damaged, a new cycle begins! - joke.txt.rotation\n"},
      {"empty", "", 0, "Rotation file damaged, a new cycle begins! - joke.txt.rotation\n"},
      {"a newer format", "gagwit-rotation 2 jokes=3 shown=1 order=x\n", 1,
       "Cannot write Display file! - joke.txt.rotation: written by a newer gagwit\n"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.comment);
    writeFile(dir / "joke.txt.rotation", test.state);
    // Put back for each case, since the successful runs before replace it and the last case checks
    // that it is kept.
    writeFile(dir / "joke.txt", testing::kEarlierPlain);
    // runOnce() would not do here, as it requires a silent success.
    RunResult result = testing::runBinary(dir.path(), {"--no-repeat", "gagwit.cfg"});
    EXPECT_EQ(result.status, test.status);
    EXPECT_EQ(result.err, test.err);
    if (test.status == 0) {
      EXPECT_TRUE(rotation().starts_with("gagwit-rotation 1 jokes=3 shown=1 ")) << rotation();
    } else {
      EXPECT_EQ(rotation(), test.state);
      EXPECT_EQ(readFile(dir / "joke.txt"), testing::kEarlierPlain);
    }
  }
}

// Each refusal names the file at fault: the plain display file where it takes no rotation beside
// it, the rotation file where something else stands at its name.
TEST_F(NoRepeatTest, ARotationNeedsARegularFileInAFolderThatTakesNewFiles) {
  writeFile(dir / "jokes.dat", jokesUpTo(3));
  const std::string notAFile =
      "Cannot write Display file! - \njoke.txt.rotation: --no-repeat keeps its rotation under "
      "this name, which must be a regular file or none\n";
  struct Case {
    const char* comment;
    std::string plain;           // line 6
    std::function<bool()> make;  // what stands at the rotation's name; false: cannot here
    std::string err;
  };
  std::vector<Case> cases = {
      {"a folder", "joke.txt",
       [&] {
         testing::makeFolder(dir / "joke.txt.rotation");
         return true;
       },
       notAFile},
      {"a FIFO", "joke.txt", [&] { return testing::makeFifo(dir / "joke.txt.rotation"); },
       notAFile},
      {"a link to a missing folder", "joke.txt",
       [&] { return testing::makeSymbolicLink("gone/rotation", dir / "joke.txt.rotation"); },
       "Cannot write Display file! - joke.txt.rotation: No such file or directory\n"},
      // The message is wider than the console: the name and reason go on a line of their own.
      {"a plain display file that is a device", testing::deviceName(), [] { return true; },
       "Cannot write Display file! - \n" + testing::deviceName() +
           ": --no-repeat needs a regular file in a folder that takes new files\n"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.comment);
    std::filesystem::remove_all(dir / "joke.txt.rotation");
    if (!test.make()) continue;
    writeFile(dir / "gagwit.cfg", configFor("jokes.dat", "joke.ans", test.plain));
    RunResult result = testing::runBinary(dir.path(), {"--no-repeat", "gagwit.cfg"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, test.err);
    EXPECT_FALSE(fileExists(dir / "joke.txt"));
    EXPECT_FALSE(fileExists(dir / "joke.ans"));
    RunResult checked = testing::runCheckBinary(dir.path(), {"--no-repeat", "gagwit.cfg"});
    EXPECT_EQ(checked.status, 1);
    EXPECT_NE(checked.out.find(test.err), std::string::npos) << checked.out;
  }
}

// The rotation file and the lock files are written, or made, as the display files are: none of
// them may be an input or another file the run writes, whatever name or link reaches it.
TEST_F(NoRepeatTest, NoFileARunWritesIsAnInput) {
  const std::string jokes = jokesUpTo(3);
  struct Case {
    const char* comment;
    std::string configName;  // the configuration's file, and the argument
    std::string data;        // line 2
    std::string colour;      // line 5
    std::string link;        // a symbolic link "joke.txt.rotation" to this, where not empty
    std::string err;
  };
  const std::string input = "Display file is an input file! - ";
  const std::string same = "Display files are the same file! - ";
  std::vector<Case> cases = {
      {"the data file is the rotation", "gagwit.cfg", "joke.txt.rotation", "joke.ans", "",
       input + "joke.txt.rotation\n"},
      {"the configuration is the rotation", "joke.txt.rotation", "jokes.dat", "joke.ans", "",
       input + "joke.txt.rotation\n"},
      {"the colour file is the rotation", "gagwit.cfg", "jokes.dat", "joke.txt.rotation", "",
       same + "joke.txt.rotation\n"},
      {"the colour file is the plain file's lock", "gagwit.cfg", "jokes.dat",
       ".joke.txt.gagwit-lock", "", same + ".joke.txt.gagwit-lock\n"},
      {"the data file is the plain file's lock", "gagwit.cfg", ".joke.txt.gagwit-lock", "joke.ans",
       "", input + ".joke.txt.gagwit-lock\n"},
  };
  if (testing::makeSymbolicLink("probe", dir / "probe.lnk")) {
    std::remove((dir / "probe.lnk").c_str());
    cases.push_back({"the rotation links to the data file", "gagwit.cfg", "jokes.dat", "joke.ans",
                     "jokes.dat", input + "joke.txt.rotation\n"});
  }
  for (const Case& test : cases) {
    SCOPED_TRACE(test.comment);
    TempDir trial;
    std::string configured = configFor(test.data, test.colour, "joke.txt");
    writeFile(trial / test.configName, configured);
    writeFile(trial / test.data, jokes);
    if (!test.link.empty()) {
      ASSERT_TRUE(testing::makeSymbolicLink(test.link, trial / "joke.txt.rotation"));
    }
    std::vector<std::string> before = listFolder(trial.path());
    for (bool check : {true, false}) {
      std::vector<std::string> arguments = {"--no-repeat", test.configName};
      RunResult result = check ? testing::runCheckBinary(trial.path(), arguments)
                               : testing::runBinary(trial.path(), arguments);
      EXPECT_EQ(result.status, 1) << result.out << result.err;
      EXPECT_NE((check ? result.out : result.err).find(test.err), std::string::npos)
          << result.out << result.err;
      EXPECT_EQ(listFolder(trial.path()), before);
      EXPECT_EQ(readFile(trial / test.configName), configured);
      EXPECT_EQ(readFile(trial / test.data), jokes);
    }
  }
}

TEST_F(NoRepeatTest, WithoutTheOptionNoRotationIsKept) {
  writeFile(dir / "jokes.dat", jokesUpTo(3));
  EXPECT_EQ(testing::runBinary(dir.path(), {"gagwit.cfg"}).status, 0);
  EXPECT_FALSE(fileExists(dir / "joke.txt.rotation"));
}

// Runs at once take turns through the display files' locks: each one that succeeds moves the
// rotation on by one joke, so no joke comes twice in the cycle.
TEST_F(NoRepeatTest, RunsAtOnceTakeTurns) {
  // More jokes than the 3 × 16 = 48 runs, so the cycle cannot end and its shown count can be
  // compared with the number of successes.
  writeFile(dir / "jokes.dat", jokesUpTo(100));
  // Kept apart from the folder the runs work in.
  TempDir errors;
  int succeeded = 0;
  for (int round = 0; round < 3; ++round) {
    std::vector<int> runs;
    for (int i = 0; i < 16; ++i) {
      // All 16 are started before the first is waited for, so that they overlap. Each has its own
      // error file, numbered like its place in `runs`.
      runs.push_back(testing::startBinary(dir.path(), {"--no-repeat", "gagwit.cfg"},
                                          errors / std::to_string(i)));
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
      int status = testing::waitForExit(runs[i]);
      // Read only after the run has ended, when its messages are complete, and before the next
      // round uses the same names again.
      std::string err = readFile(errors / std::to_string(i));
      succeeded += status == 0;
      if (status != 0) {
        // Only a run kept waiting past the lock's patience may fail.
        EXPECT_TRUE(err == "Cannot write Display file! - joke.ans: another run is writing it\n" ||
                    err == "Cannot write Display file! - joke.txt: another run is writing it\n")
            << err;
      }
    }
  }
  EXPECT_GT(succeeded, 0);
  // Two runs reading the same state would both write the same next count, and shown would fall
  // behind the successes. The space after the number keeps shown=4 from matching shown=48.
  EXPECT_TRUE(rotation().starts_with(
      "gagwit-rotation 1 jokes=100 shown=" + std::to_string(succeeded) + " "))
      << rotation() << succeeded << " runs succeeded";
}

// Where the lock file cannot be locked, runs at once do not take turns through anything else:
// each fails at once, naming the lock file, and the rotation stays where it was.
TEST_F(NoRepeatTest, RunsAtOnceWithALockFileThatCannotBeLockedAllFailClearly) {
  writeFile(dir / "jokes.dat", jokesUpTo(100));
  runOnce();
  std::string rotated = rotation();
  std::filesystem::remove(dir / ".joke.txt.gagwit-lock");
  testing::makeFolder(dir / ".joke.txt.gagwit-lock");
  TempDir errors;
  std::vector<int> runs;
  for (int i = 0; i < 24; ++i) {
    runs.push_back(testing::startBinary(dir.path(), {"--no-repeat", "gagwit.cfg"},
                                        errors / std::to_string(i)));
  }
  for (std::size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(testing::waitForExit(runs[i]), 1);
    EXPECT_EQ(readFile(errors / std::to_string(i)),
              "Cannot write Display file! - \n"  // the 80-column console's line break
              ".joke.txt.gagwit-lock: cannot lock it: Is a directory\n");
  }
  EXPECT_EQ(rotation(), rotated);
}

TEST_F(NoRepeatTest, TheCheckReportsTheRotationAndPredictsTheRun) {
  writeFile(dir / "jokes.dat", jokesUpTo(3));
  struct Case {
    const char* comment;
    std::string state;  // "-" for none; "+" for the one two runs leave
    int status;
    std::string said;
  } cases[] = {
      {"none yet", "-", 0,
       "Rotation: joke.txt.rotation is not there yet: a run begins a cycle of 3 jokes\n"},
      {"two runs in", "+", 0, "Rotation: 2 of 3 shown in this cycle\n"},
      {"damaged", "garbage\n", 0,
       "Warning: joke.txt.rotation is no rotation: a run says so and begins a new cycle "
       "[rotation-damaged]\n"},
      {"newer", "gagwit-rotation 9\n", 1, "A run would fail: written by a newer gagwit.\n"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.comment);
    std::remove((dir / "joke.txt.rotation").c_str());
    if (test.state == "+") {
      runOnce();
      runOnce();
    } else if (test.state != "-") {
      writeFile(dir / "joke.txt.rotation", test.state);
    }
    std::vector<std::string> before = listFolder(dir.path());
    RunResult checked = testing::runCheckBinary(dir.path(), {"--no-repeat", "gagwit.cfg"});
    EXPECT_EQ(listFolder(dir.path()), before);
    EXPECT_EQ(checked.status, test.status);
    EXPECT_NE(checked.out.find(test.said), std::string::npos) << checked.out;
    RunResult ran = testing::runBinary(dir.path(), {"--no-repeat", "gagwit.cfg"});
    EXPECT_EQ(ran.status, test.status) << ran.err;
  }
  // What a run cut short left beside the rotation file is counted as beside the display files.
  writeFile(dir / ".joke.txt.rotation.99999-0.gagwit-new", "x");
  RunResult leftover = testing::runCheckBinary(dir.path(), {"--no-repeat", "gagwit.cfg"});
  EXPECT_NE(leftover.out.find("Warning: 1 file beside joke.txt.rotation left by runs that ended "
                              "before their cleanup"),
            std::string::npos)
      << leftover.out;
  std::remove((dir / ".joke.txt.rotation.99999-0.gagwit-new").c_str());
  // More jokes than the cycle began with: a note, which --strict lets pass.
  std::remove((dir / "joke.txt.rotation").c_str());
  runOnce();
  writeFile(dir / "jokes.dat", jokesUpTo(5));
  RunResult grown = testing::runCheckBinary(dir.path(), {"--strict", "--no-repeat", "gagwit.cfg"});
  EXPECT_EQ(grown.status, 0) << grown.out;
  EXPECT_NE(grown.out.find("Note: 2 jokes more than the cycle began with: jokes added at the end "
                           "join the next cycle"),
            std::string::npos)
      << grown.out;
  // Fewer jokes than the cycle began with: a note of the new cycle; as many: no note at all.
  std::remove((dir / "joke.txt.rotation").c_str());
  runOnce();
  writeFile(dir / "jokes.dat", jokesUpTo(3));
  RunResult shrunk = testing::runCheckBinary(dir.path(), {"--no-repeat", "gagwit.cfg"});
  EXPECT_NE(shrunk.out.find("Note: the collection holds fewer jokes than the cycle began with "
                            "(5): a run begins a new cycle over the 3 jokes\n"),
            std::string::npos)
      << shrunk.out;
  std::remove((dir / "joke.txt.rotation").c_str());
  runOnce();
  RunResult same = testing::runCheckBinary(dir.path(), {"--no-repeat", "gagwit.cfg"});
  EXPECT_EQ(same.out.find("Note:"), std::string::npos) << same.out;
  // A rotation that a run could not replace whole.
  std::remove((dir / "joke.txt.rotation").c_str());
  testing::makeFolder(dir / "joke.txt.rotation");
  RunResult refused = testing::runCheckBinary(dir.path(), {"--no-repeat", "gagwit.cfg"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.out.find("A run would fail: --no-repeat keeps its rotation under this name, "
                             "which must be a regular file or none; move what stands there out "
                             "of the way, and a run begins a new cycle.\n"),
            std::string::npos)
      << refused.out;
}

}  // namespace
}  // namespace gagwit
