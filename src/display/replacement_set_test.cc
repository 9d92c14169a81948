/*
 * Checks that staged contents reach their files together at commit() or leave them as they were.
 * The tests stage through add(), write() and close(), then commit, drop the set or have a chosen
 * system call fail, and compare what the files hold. Several also list the folder, where a
 * forgotten temporary or backup would show up as an extra name. Where a set sits in an inner
 * block, its destructor has run before those checks.
 */
#include "display/replacement_set.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "base/run_failure.h"
#include "testing/faulty_system.h"
#include "testing/test_process.h"

namespace gagwit {
namespace {

using testing::FaultySystem;
using testing::listFolder;
using testing::readFile;
using testing::SystemCall;
using testing::TempDir;
using testing::writeFile;

// Writes `content` into `name` as a new member of `set` and closes it.
void stage(ReplacementSet& set, const std::string& name, const std::string& content) {
  std::unique_ptr<ByteSink> sink = set.add(name);
  sink->write(content);
  // commit() needs every sink closed, so the helper does not leave this to the sink's destructor.
  sink->close();
}

class ReplacementSetTest : public ::testing::Test {
 protected:
  // "old" stands for a file with earlier content; "fresh" in the tests is a name that does not
  // exist yet.
  void SetUp() override { writeFile(dir / "old", "earlier"); }

  TempDir dir;
  FaultySystem files;
};

TEST_F(ReplacementSetTest, CommitReplacesEveryFile) {
  {
    ReplacementSet set(files);
    stage(set, dir / "old", "new old");
    stage(set, dir / "fresh", "new fresh");
    EXPECT_EQ(readFile(dir / "old"), "earlier");  // nothing is in place before the commit
    set.commit();
  }
  EXPECT_EQ(readFile(dir / "old"), "new old");
  EXPECT_EQ(readFile(dir / "fresh"), "new fresh");
  EXPECT_EQ(listFolder(dir.path()), (std::vector<std::string>{"fresh", "old"}));
}

TEST_F(ReplacementSetTest, ADeviceIsWrittenNotReplaced) {
  {
    ReplacementSet set(files);
    stage(set, testing::deviceName(), "gone");
    set.commit();
  }
  std::error_code error;
  EXPECT_FALSE(std::filesystem::is_regular_file(testing::deviceName(), error));
  EXPECT_EQ(listFolder(dir.path()), std::vector<std::string>{"old"});
}

TEST_F(ReplacementSetTest, WithoutCommitNothingChanges) {
  {
    ReplacementSet set(files);
    stage(set, dir / "old", "new old");
    // This sink is still open when the block ends, so cleanup is checked for a finished and an
    // unfinished temporary at once.
    std::unique_ptr<ByteSink> unfinished = set.add(dir / "fresh");
    unfinished->write("half");
  }
  EXPECT_EQ(readFile(dir / "old"), "earlier");
  EXPECT_EQ(listFolder(dir.path()), std::vector<std::string>{"old"});
}

TEST_F(ReplacementSetTest, AFolderThatRefusesNewFilesGetsTheContentInPlace) {
  FaultySystem refusing(SystemCall::kCreateNew, 1, EACCES);
  {
    ReplacementSet set(refusing);
    stage(set, dir / "old", "in place");
    set.commit();
  }
  EXPECT_EQ(readFile(dir / "old"), "in place");
  // A file that does not exist yet cannot be written in place.
  FaultySystem refusingAgain(SystemCall::kCreateNew, 1, EACCES);
  ReplacementSet set(refusingAgain);
  try {
    set.add(dir / "fresh");
    ADD_FAILURE() << "a file was created in a folder that refuses new files";
  } catch (const RunFailure& failure) {
    EXPECT_EQ(failure.kind, RunFailure::Kind::kCreateFailed);
    EXPECT_EQ(failure.name, dir / "fresh");
  }
}

TEST_F(ReplacementSetTest, AFailedRenameRestoresTheFilesAlreadyReplaced) {
  writeFile(dir / "second", "earlier second");
  // "old" has earlier content to get back, while "fresh" had none and has to disappear again.
  for (const char* first : {"old", "fresh"}) {
    SCOPED_TRACE(first);
    // Renames follow the order of add(), so the second one belongs to "second" and fails after the
    // first file was replaced.
    FaultySystem failing(SystemCall::kRename, 2);
    ReplacementSet set(failing);
    stage(set, dir / first, "new first");
    stage(set, dir / "second", "new second");
    try {
      set.commit();
      ADD_FAILURE() << "the commit succeeded";
    } catch (const RunFailure& failure) {
      EXPECT_EQ(failure.kind, RunFailure::Kind::kWriteFailed);
      EXPECT_EQ(failure.name, dir / "second");
    }
    EXPECT_EQ(readFile(dir / "old"), "earlier");
    EXPECT_EQ(readFile(dir / "second"), "earlier second");
  }
  EXPECT_EQ(listFolder(dir.path()), (std::vector<std::string>{"old", "second"}));
}

}  // namespace
}  // namespace gagwit
