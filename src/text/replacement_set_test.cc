/*
 * Checks, on real files in a temporary folder, that staged files reach their targets only at the
 * commit, or not at all. Tests stage content through a sink, commit or let the set go out of
 * scope, then read contents, modes and folder listings back. FaultyFiles stands between the set
 * and the system calls, so a test can make a chosen call fail and follow the fallback or the undo.
 */
#include "text/replacement_set.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "run/test_process.h"
#include "text/faulty_files.h"
#include "text/run_failure.h"

namespace gagwit {
namespace {

using testing::FaultyFiles;
using testing::listFolder;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

// Keeps the permission, setuid, setgid and sticky bits and drops the file type; a failed stat
// gives 0, which matches no mode expected here.
mode_t modeOf(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Writes `content` into `name` as a new member of `set` and closes it.
void stage(ReplacementSet& set, const std::string& name, const std::string& content) {
  std::unique_ptr<ByteSink> sink = set.add(name);
  sink->write(content);
  // Must come before the commit, which only renames: closing is what syncs the content and
  // releases the descriptor.
  sink->close();
}

class ReplacementSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    writeFile(dir / "old", "earlier");
    // Set by chmod because the umask does not affect it.
    ASSERT_EQ(::chmod((dir / "old").c_str(), 0640), 0);
  }

  TempDir dir;
  FaultyFiles files;
};

TEST_F(ReplacementSetTest, CommitReplacesEveryFileAndKeepsModes) {
  // Set before staging, since the temporary that becomes "fresh" takes its mode when it is
  // created.
  mode_t mask = ::umask(027);
  {
    ReplacementSet set(files);
    stage(set, dir / "old", "new old");
    stage(set, dir / "fresh", "new fresh");
    EXPECT_EQ(readFile(dir / "old"), "earlier");  // nothing is in place before the commit
    set.commit();
  }
  ::umask(mask);
  EXPECT_EQ(readFile(dir / "old"), "new old");
  EXPECT_EQ(readFile(dir / "fresh"), "new fresh");
  EXPECT_EQ(modeOf(dir / "old"), 0640u);
  EXPECT_EQ(modeOf(dir / "fresh"), 0640u);  // 0666 less the umask
  // Also shows that no spare name, ending in .gagwit-new or .gagwit-old, outlives the commit.
  EXPECT_EQ(listFolder(dir.path()), (std::vector<std::string>{"fresh", "old"}));
}

TEST_F(ReplacementSetTest, WithoutCommitNothingChanges) {
  {
    ReplacementSet set(files);
    stage(set, dir / "old", "new old");
    // Left unclosed, so the set's destructor has to close the descriptor as well as unlink the
    // temporary.
    std::unique_ptr<ByteSink> unfinished = set.add(dir / "fresh");
    unfinished->write("half");
  }
  EXPECT_EQ(readFile(dir / "old"), "earlier");
  EXPECT_EQ(listFolder(dir.path()), std::vector<std::string>{"old"});
}

TEST_F(ReplacementSetTest, ALinkStaysAndTheFileItNamesIsReplaced) {
  ASSERT_EQ(::mkdir((dir / "real").c_str(), 0777), 0);
  writeFile(dir / "real/target", "earlier");
  ASSERT_EQ(::symlink("real/target", (dir / "link").c_str()), 0);
  ASSERT_EQ(::symlink("real/missing", (dir / "dangling").c_str()), 0);
  {
    ReplacementSet set(files);
    stage(set, dir / "link", "through the link");
    stage(set, dir / "dangling", "created where it points");
    set.commit();
  }
  struct stat info;
  // lstat looks at the link itself, where stat would follow it.
  ASSERT_EQ(::lstat((dir / "link").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(readFile(dir / "real/target"), "through the link");
  EXPECT_EQ(readFile(dir / "real/missing"), "created where it points");
  EXPECT_EQ(listFolder(dir / "real"), (std::vector<std::string>{"missing", "target"}));
}

TEST_F(ReplacementSetTest, AFolderThatRefusesNewFilesGetsTheContentInPlace) {
  FaultyFiles refusing(FaultyFiles::Call::kCreateTemporary, 1, EACCES);
  {
    ReplacementSet set(refusing);
    // With no temporary, the content goes straight into the file and the commit skips this entry;
    // the inode stays, and its mode with it.
    stage(set, dir / "old", "in place");
    set.commit();
  }
  EXPECT_EQ(readFile(dir / "old"), "in place");
  EXPECT_EQ(modeOf(dir / "old"), 0640u);
  // A file that does not exist yet cannot be written in place.
  FaultyFiles refusingAgain(FaultyFiles::Call::kCreateTemporary, 1, EACCES);
  ReplacementSet set(refusingAgain);
  try {
    set.add(dir / "fresh");
    ADD_FAILURE() << "a file was created in a folder that refuses new files";
  } catch (const RunFailure& failure) {
    EXPECT_EQ(failure.kind, RunFailure::Kind::kCreateFailed);
    EXPECT_EQ(failure.name, dir / "fresh");
  }
}

TEST_F(ReplacementSetTest, ADeviceIsWrittenNotReplaced) {
  {
    ReplacementSet set(files);
    stage(set, "/dev/null", "gone");
    set.commit();
  }
  struct stat info;
  ASSERT_EQ(::stat("/dev/null", &info), 0);
  // A rename over the name would have left a regular file here.
  EXPECT_TRUE(S_ISCHR(info.st_mode));
}

TEST_F(ReplacementSetTest, AFailedRenameRestoresTheFilesAlreadyReplaced) {
  writeFile(dir / "second", "earlier second");
  // The two names take different paths in undo: "old" is renamed back from its backup, while
  // "fresh" did not exist and is unlinked.
  for (const char* first : {"old", "fresh"}) {
    SCOPED_TRACE(first);
    // The first rename puts the first file in place and the second fails; for "old", the undo
    // needs a third, which must succeed.
    FaultyFiles failing(FaultyFiles::Call::kRename, 2);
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
