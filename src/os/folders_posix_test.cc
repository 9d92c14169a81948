// Folders held on POSIX, through openat2 and name by name alike.

#include "os/folders_posix.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "os/system.h"
#include "testing/fixtures.h"
#include "testing/test_process.h"

namespace gagwit {
namespace {

// A path is held only where no symbolic link is on it, whichever way it is opened; a file on it
// is no folder.
TEST(FoldersPosixTest, APathIsHeldOnlyWithoutALinkOnIt) {
  testing::TempDir dir;
  testing::makeFolder(dir / "a");
  testing::makeFolder(dir / "a/b");
  testing::writeFile(dir / "a/file", "f");
  ASSERT_TRUE(testing::makeSymbolicLink(dir / "a", dir / "link"));
  System& system = realSystem();
  for (bool byNames : {true, false}) {
    SCOPED_TRACE(byNames ? "name by name" : "openat2 where the kernel has it");
    openFoldersByNames(byNames);
    std::unique_ptr<Folder> folder;
    EXPECT_EQ(system.openFolder(dir / "a/b/", folder), 0);
    EXPECT_EQ(system.openFolder(dir / "link/b/", folder), kSymbolicLink);
    EXPECT_EQ(system.openFolder(dir / "link/", folder), kSymbolicLink);
    EXPECT_EQ(system.openFolder(dir / "a/file/", folder), ENOTDIR);
    EXPECT_EQ(system.openFolder(dir / "a/missing/b/", folder), ENOENT);
    std::unique_ptr<Folder> top;
    ASSERT_EQ(system.openFolder(dir.path() + "/", top), 0);
    EXPECT_EQ(system.openFolderAt(*top, "a/b", folder), 0);
    EXPECT_EQ(folder->name(), dir / "a/b/");
    EXPECT_EQ(system.openFolderAt(*top, "link/b", folder), kSymbolicLink);
    // The root and the current folder, held for reading: they can be synced.
    for (const char* start : {"/", ""}) {
      ASSERT_EQ(system.openFolder(start, folder), 0) << start;
      EXPECT_EQ(system.syncFolderAt(*folder), 0) << start;
      EXPECT_EQ(folder->name(), start);
    }
  }
  openFoldersByNames(false);
}

// Sets or clears the mark `flag` (FS_APPEND_FL, FS_IMMUTABLE_FL) of `path`; false where the file
// system or this user cannot (it takes root, and a file system that keeps the marks).
bool markFile(const std::string& path, int flag, bool on) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    flags = on ? flags | flag : flags & ~flag;
    done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return done;
}

// A display file marked append-only or immutable takes no bulletin, whose writing starts from the
// start of a new file: writableAt says so, and the check predicts the run's failure.
TEST(FoldersPosixTest, AFileMarkedAppendOnlyOrImmutableIsNoFileARunCanWrite) {
  for (int flag : {FS_APPEND_FL, FS_IMMUTABLE_FL}) {
    SCOPED_TRACE(flag == FS_APPEND_FL ? "append-only" : "immutable");
    testing::TempDir dir;
    testing::writeFile(dir / "jokes.dat", "***\r\nOne joke\r\n***\r\n");
    testing::writeFile(dir / "gagwit.cfg", testing::configFor("jokes.dat", "joke.ans", "joke.txt"));
    ASSERT_EQ(testing::runBinary(dir.path(), {"gagwit.cfg"}).status, 0);
    if (!markFile(dir / "joke.txt", flag, true)) GTEST_SKIP() << "the file cannot be marked here";
    // Cleared however the test ends, so that the folder can be removed.
    struct Unmark {
      std::string path;
      int flag;
      ~Unmark() { markFile(path, flag, false); }
    } unmark{dir / "joke.txt", flag};
    std::unique_ptr<Folder> folder;
    ASSERT_EQ(realSystem().openFolder(dir.path() + "/", folder), 0);
    EXPECT_EQ(realSystem().writableAt(*folder, "joke.txt"), EPERM);
    EXPECT_EQ(realSystem().writableAt(*folder, "joke.ans"), 0);
    testing::RunResult checked = testing::runCheckBinary(dir.path(), {"gagwit.cfg"});
    testing::RunResult ran = testing::runBinary(dir.path(), {"gagwit.cfg"});
    EXPECT_EQ(ran.status, 1);
    EXPECT_EQ(checked.status, 1) << checked.out;
    EXPECT_NE(checked.out.find(ran.err), std::string::npos) << checked.out << ran.err;
  }
}

}  // namespace
}  // namespace gagwit
