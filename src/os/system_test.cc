// The running system's calls, as the layers above the seam rely on them: failures as errno
// values, file types, and the calls that put display files in place.

#include "os/system.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "testing/test_process.h"

namespace gagwit {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;

class SystemTest : public ::testing::Test {
 protected:
  System& system = realSystem();
  TempDir dir;
};

TEST_F(SystemTest, StatusTellsTheKindOfAName) {
  writeFile(dir / "file", "12345");
  testing::makeFolder(dir / "folder");
  FileStatus status;
  ASSERT_EQ(system.status(dir / "file", status), 0);
  EXPECT_EQ(status.type, FileType::kRegular);
  EXPECT_EQ(status.size, 5u);
  EXPECT_TRUE(status.identified);
  ASSERT_EQ(system.status(dir / "folder", status), 0);
  EXPECT_EQ(status.type, FileType::kFolder);
  ASSERT_EQ(system.status(testing::deviceName(), status), 0);
  EXPECT_EQ(status.type, FileType::kDevice);
  if (testing::makeFifo(dir / "fifo")) {
    ASSERT_EQ(system.status(dir / "fifo", status), 0);
    EXPECT_EQ(status.type, FileType::kOther);
    // Written to, a FIFO would keep a run waiting for its reader: it is no file to write.
    std::unique_ptr<WritableFile> file;
    EXPECT_EQ(system.openToRewrite(dir / "fifo", file), kNotAFile);
  }
  EXPECT_EQ(system.status(dir / "missing", status), ENOENT);
  EXPECT_EQ(system.linkStatus(dir / "missing", status), ENOENT);
  EXPECT_EQ(system.status(dir / "file" + std::string(1, '\0') + "x", status), ENOENT);
  if (testing::makeSymbolicLink("file", dir / "link")) {
    ASSERT_EQ(system.linkStatus(dir / "link", status), 0);
    EXPECT_EQ(status.type, FileType::kSymbolicLink);
    std::string target;
    ASSERT_EQ(system.readLink(dir / "link", target), 0);
    EXPECT_EQ(target, "file");
  }
}

TEST_F(SystemTest, ANewFileIsCreatedOnceAndWrittenDurably) {
  std::unique_ptr<WritableFile> file;
  ASSERT_EQ(system.createNew(dir / "new", file), 0);
  std::size_t count = 0;
  ASSERT_EQ(file->write("abc", 3, count), 0);
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(file->sync(), 0);
  EXPECT_EQ(file->close(), 0);
  EXPECT_EQ(readFile(dir / "new"), "abc");
  std::unique_ptr<WritableFile> again;
  EXPECT_EQ(system.createNew(dir / "new", again), EEXIST);
  EXPECT_EQ(system.openToRewrite(dir / "missing", again), ENOENT);
}

// A file written in place is opened as it is, is the file its name held, and is cut to its new
// length only when told; never through a symbolic link.
TEST_F(SystemTest, AFileRewrittenInPlaceIsNotEmptiedAsItIsOpened) {
  writeFile(dir / "old", "abcdef");
  FileStatus named;
  ASSERT_EQ(system.status(dir / "old", named), 0);
  std::unique_ptr<WritableFile> file;
  ASSERT_EQ(system.openToRewrite(dir / "old", file), 0);
  EXPECT_EQ(readFile(dir / "old"), "abcdef");
  FileStatus opened;
  ASSERT_EQ(file->status(opened), 0);
  EXPECT_EQ(std::make_pair(opened.device, opened.inode), std::make_pair(named.device, named.inode));
  std::size_t count = 0;
  ASSERT_EQ(file->write("xy", 2, count), 0);
  EXPECT_EQ(readFile(dir / "old"), "xycdef");
  EXPECT_EQ(file->setLength(2), 0);
  EXPECT_EQ(file->close(), 0);
  EXPECT_EQ(readFile(dir / "old"), "xy");
  if (!testing::makeSymbolicLink(dir / "old", dir / "link")) GTEST_SKIP() << "no symbolic links";
  EXPECT_EQ(system.openToRewrite(dir / "link", file), kSymbolicLink);
  EXPECT_EQ(readFile(dir / "old"), "xy");
}

TEST_F(SystemTest, NamesAreLinkedRenamedListedAndRemoved) {
  writeFile(dir / "a", "a");
  writeFile(dir / "b", "b");
  EXPECT_EQ(system.link(dir / "a", dir / "b"), EEXIST);
  EXPECT_EQ(system.rename(dir / "a", dir / "b"), 0);
  EXPECT_EQ(readFile(dir / "b"), "a");
  std::vector<std::string> names;
  ASSERT_EQ(system.listFolder(dir.path(), names), 0);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, std::vector<std::string>{"b"});
  EXPECT_EQ(system.syncFolder(dir.path() + "/"), 0);
  EXPECT_EQ(system.unlink(dir / "b"), 0);
  EXPECT_EQ(system.unlink(dir / "b"), ENOENT);
  EXPECT_EQ(system.listFolder(dir / "missing", names), ENOENT);
}

// A lock file is the program's own: made new where missing, never through a symbolic link, and
// only ever a regular file.
TEST_F(SystemTest, ALockFileIsMadeNewAndNeverFollowed) {
  std::unique_ptr<FileLock> lock;
  EXPECT_EQ(system.lockFile(dir / "missing", false, lock), ENOENT);
  EXPECT_EQ(system.lockFile(dir / "nofolder/lock", true, lock), ENOENT);  // and no endless try
#ifndef _WIN32
  mode_t umask = ::umask(077);
#endif
  Error made = system.lockFile(dir / "lock", true, lock);
#ifndef _WIN32
  ::umask(umask);
#endif
  ASSERT_EQ(made, 0);
  EXPECT_TRUE(lock->made());
  FileStatus status;
  ASSERT_EQ(system.status(dir / "lock", status), 0);
  EXPECT_EQ(status.type, FileType::kRegular);
#ifndef _WIN32
  // Whatever the umask, the accounts of the display file's group may take it too.
  EXPECT_EQ(status.mode, 0640u);
#endif
  lock.reset();
  ASSERT_EQ(system.lockFile(dir / "lock", true, lock), 0);
  EXPECT_FALSE(lock->made());
  lock.reset();

  testing::makeFolder(dir / "folder");
  EXPECT_EQ(system.lockFile(dir / "folder", true, lock), EISDIR);
  if (testing::makeFifo(dir / "fifo")) {
    EXPECT_EQ(system.lockFile(dir / "fifo", true, lock), kNotAFile);
  }
  writeFile(dir / "elsewhere", "kept");
  for (const char* target : {"elsewhere", "missing"}) {
    SCOPED_TRACE(target);
    std::string link = dir / (std::string(target) + ".lnk");
    if (!testing::makeSymbolicLink(target, link)) continue;
    EXPECT_EQ(system.lockFile(link, true, lock), kSymbolicLink);
    EXPECT_EQ(readFile(dir / "elsewhere"), "kept");
    EXPECT_FALSE(testing::fileExists(dir / "missing"));
  }
}

}  // namespace
}  // namespace gagwit
