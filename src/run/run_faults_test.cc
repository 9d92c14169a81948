// Whole runs, in this process, with one file operation of the display files failing.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "run/console_screen.h"
#include "run/run_driver.h"
#include "testing/bulletin.h"
#include "testing/faulty_system.h"
#include "testing/test_process.h"

namespace gagwit {
namespace {

using testing::Bulletin;
using testing::FaultySystem;
using testing::listFolder;
using testing::readFile;
using testing::SystemCall;
using testing::TempDir;
using testing::writeFile;

const std::string kEarlierPlain = "earlier plain\r\n";
const std::string kEarlierColour = "earlier colour\r\n";

class RunFaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A joke long enough to take several writes.
    std::string jokes = "***\r\n";
    for (int i = 0; i < 4000; ++i) {
      joke.joke.push_back("A long joke, line " + std::to_string(i));
      jokes += joke.joke.back() + "\r\n";
    }
    jokes += "***\r\n";
    writeFile(dir / "jokes.dat", jokes);
    writeFile(dir / "gagwit.cfg", "Joke\r\n" + (dir / "jokes.dat") + "\r\ngrey\r\ngrey\r\n" +
                                      (dir / "joke.ans") + "\r\n" + (dir / "joke.txt") + "\r\n");
    writeEarlierPair();
  }

  void writeEarlierPair() {
    writeFile(dir / "joke.txt", kEarlierPlain);
    writeFile(dir / "joke.ans", kEarlierColour);
  }

  int run(System& system) {
    out.str("");
    err.str("");
    ConsoleStream outStream(out, false);
    ConsoleStream errStream(err, false);
    ConsoleScreen screen(outStream, errStream);
    return runGagwit(
        dir / "gagwit.cfg", screen, [](std::uint64_t) { return 1; }, system);
  }

  TempDir dir;
  Bulletin joke{"Joke", {}, "\x1b[0;37;40m", "\x1b[0;37;40m"};  // what a run writes
  std::ostringstream out;
  std::ostringstream err;
};

// A failure message naming `name` as the 80-column console shows it: the name goes on a line of
// its own where it does not fit after the message (a long temporary folder).
std::string shown(const std::string& message, const std::string& name) {
  return message + (message.size() + name.size() > 80 ? "\n" : "") + name + "\n";
}

TEST_F(RunFaultsTest, AnyFailingCallLeavesTheEarlierPair) {
  const std::vector<std::string> untouched = {"gagwit.cfg", "joke.ans", "joke.txt", "jokes.dat"};
  struct Case {
    const char* comment;
    SystemCall call;
    int error;
    bool failsTheRun;
  } cases[] = {
      {"create temporary", SystemCall::kCreateNew, EIO, true},
      {"write", SystemCall::kWrite, ENOSPC, true},
      {"fsync", SystemCall::kSync, EIO, true},
      {"rename", SystemCall::kRename, EIO, true},
      // The pair is in place by then: a folder that cannot be synced fails nothing.
      {"sync folder", SystemCall::kSyncFolder, EIO, false},
  };
  for (const Case& test : cases) {
    int failures = 0;
    for (int nth = 1;; ++nth) {
      SCOPED_TRACE(std::string(test.comment) + " call " + std::to_string(nth));
      writeEarlierPair();
      FaultySystem files(test.call, nth, test.error);
      int status = run(files);
      if (!files.hit()) {
        EXPECT_EQ(status, 0) << err.str();  // every call of the kind was made to fail once
        break;
      }
      if (!test.failsTheRun) {
        EXPECT_EQ(status, 0) << err.str();
        EXPECT_TRUE(readFile(dir / "joke.txt") == joke.plain());
        EXPECT_TRUE(readFile(dir / "joke.ans") == joke.colour());
        continue;
      }
      ++failures;
      EXPECT_EQ(status, 1);
      EXPECT_TRUE(err.str() == shown("Cannot write Display file! - ", dir / "joke.txt") ||
                  err.str() == shown("Cannot write Display file! - ", dir / "joke.ans"))
          << err.str();
      EXPECT_TRUE(readFile(dir / "joke.txt") == kEarlierPlain);
      EXPECT_TRUE(readFile(dir / "joke.ans") == kEarlierColour);
      EXPECT_EQ(listFolder(dir.path()), untouched);
    }
    if (test.failsTheRun) {
      EXPECT_GE(failures, 2) << test.comment;  // a call for each file was made to fail
    }
  }
}

TEST_F(RunFaultsTest, ADataFileCutShortBetweenThePassesLeavesTheEarlierPair) {
  FaultySystem files;
  files.beforeFirstCreate = [&] { std::filesystem::resize_file(dir / "jokes.dat", 100); };
  EXPECT_EQ(run(files), 1);
  EXPECT_EQ(err.str(), shown("Joke Data file ended inside the joke! - ", dir / "jokes.dat"));
  EXPECT_TRUE(readFile(dir / "joke.txt") == kEarlierPlain);
  EXPECT_TRUE(readFile(dir / "joke.ans") == kEarlierColour);
  EXPECT_EQ(listFolder(dir.path()),
            (std::vector<std::string>{"gagwit.cfg", "joke.ans", "joke.txt", "jokes.dat"}));
}

}  // namespace
}  // namespace gagwit
