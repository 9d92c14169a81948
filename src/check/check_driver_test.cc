// gagwit-check in this process, with calls to the system failing: it reports the failure a run
// would meet there.

#include "check/check_driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "testing/faulty_system.h"
#include "testing/test_process.h"

namespace gagwit {
namespace {

using testing::FaultySystem;
using testing::SystemCall;
using testing::TempDir;
using testing::writeFile;

TEST(CheckDriverTest, AFailingCallIsTheFailureARunWouldMeet) {
  struct Case {
    const char* comment;
    SystemCall call;
    int nth;
    Error error;
    bool earlierPlain;  // whether joke.txt exists
    int status;
    std::string ending;  // of the report
    int times = 1;       // calls in a row that fail
  } cases[] = {
      // The folders are asked first whether they take the lock files, in the order of the
      // files' names (joke.ans, then joke.txt); then whether they take each file, the plain one
      // first, and an existing file whether it can be changed.
      {"the colour file's folder takes no new file", SystemCall::kWritable, 1, EACCES, false, 1,
       "Cannot write Display file! - joke.ans: Permission denied\n"
       "A run would fail: Permission denied.\n"},
      {"the plain file's folder takes no new file", SystemCall::kWritable, 2, EACCES, false, 1,
       "Cannot write Display file! - joke.txt: Permission denied\n"
       "A run would fail: Permission denied.\n"},
      {"a folder that takes no new file, with the file writable: written in place",
       SystemCall::kWritable, 2, EACCES, true, 0, "A run would succeed.\n", 2},
      {"a folder on a read-only file system", SystemCall::kWritable, 1, EROFS, true, 1,
       "Cannot write Display file! - joke.ans: Read-only file system\n"
       "A run would fail: Read-only file system.\n"},
      // Only an immutable file answers EPERM.
      {"an immutable plain file", SystemCall::kWritable, 4, EPERM, true, 1,
       "Cannot write Display file! - joke.txt: Operation not permitted\n"
       "A run would fail: Operation not permitted.\n"},
      // The locks are tried in the order of the files' names: joke.ans, then joke.txt.
      {"another run writing the plain file now", SystemCall::kLock, 2, EWOULDBLOCK, true, 0,
       "Warning: another run is writing joke.txt now; a run waits up to 60 seconds for it to "
       "finish [run-in-progress]\nA run would succeed, with the warnings above.\n"},
      {"a read error in the collection", SystemCall::kRead, 2, EIO, false, 1,
       "Cannot read Joke Data file! - jokes.dat\n"
       "A run would fail: Input/output error.\n"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.comment);
    TempDir dir;
    writeFile(dir / "gagwit.cfg", "Joke\r\n" + (dir / "jokes.dat") + "\r\ngrey\r\ngrey\r\n" +
                                      (dir / "joke.ans") + "\r\n" + (dir / "joke.txt") + "\r\n");
    writeFile(dir / "jokes.dat", "***\r\none\r\n***\r\n");
    if (test.earlierPlain) writeFile(dir / "joke.txt", "earlier\r\n");
    FaultySystem system;
    system.failCall(test.call, test.nth, test.error, test.times);
    system.failCall(SystemCall::kMap, 1, ENODEV, 0);  // the collection is read, and its reads fail
    std::ostringstream out;
    std::string config = dir / "gagwit.cfg";
    std::vector<const char*> arguments = {config.c_str()};
    std::ostringstream err;
    EXPECT_EQ(runCheck(arguments, system, out, err), test.status) << out.str();
    std::string ending = test.ending;
    for (const char* name : {"joke.txt", "joke.ans", "jokes.dat"}) {
      for (const char* before : {" - ", "writing "}) {
        std::size_t at = ending.find(std::string(before) + name);
        std::size_t from = at + std::string(before).size();
        if (at != std::string::npos) ending.replace(from, std::string(name).size(), dir / name);
      }
    }
    // The long names of the temporary folder go on lines of their own.
    std::string report = out.str();
    for (std::size_t at; (at = report.find(" - \n")) != std::string::npos;) report.erase(at + 3, 1);
    EXPECT_TRUE(report.ends_with(ending)) << report;
    EXPECT_TRUE(system.hit());
  }
}

// A large collection is surveyed from one mapping of the whole of it, in parts at once where the
// machine has processors to spare: cut short under the survey, it is a read error, as in a run.
TEST(CheckDriverTest, ALargeCollectionCutShortUnderTheSurveyIsAReadError) {
  if (!kFilesMapped) GTEST_SKIP() << "this system reads the collection, not maps it";
  TempDir dir;
  writeFile(dir / "gagwit.cfg", "Joke\r\n" + (dir / "jokes.dat") + "\r\ngrey\r\ngrey\r\n" +
                                    (dir / "joke.ans") + "\r\n" + (dir / "joke.txt") + "\r\n");
  std::string jokes = "***\r\n";
  for (int joke = 0; jokes.size() < (40u << 20); ++joke) {
    jokes += "Joke " + std::to_string(joke) + ", which has a line of its own\r\n***\r\n";
  }
  writeFile(dir / "jokes.dat", jokes);
  FaultySystem system;
  system.afterMap = [&](const std::string& name) {
    if (name == dir / "jokes.dat") std::filesystem::resize_file(dir / "jokes.dat", 1 << 20);
  };
  std::string config = dir / "gagwit.cfg";
  std::vector<const char*> arguments = {config.c_str()};
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(runCheck(arguments, system, out, err), 1);
  EXPECT_NE(out.str().find("Cannot read Joke Data file! - "), std::string::npos) << out.str();
  EXPECT_TRUE(out.str().ends_with("A run would fail: Input/output error.\n")) << out.str();
}

}  // namespace
}  // namespace gagwit
