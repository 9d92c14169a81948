// The running system's calls, as the layers above the seam rely on them: failures as errno
// values, file types, and the calls that put display files in place.

#include "os/system.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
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
  // A FIFO cannot be made everywhere, so these checks run only where the helper reports that it
  // made one.
  if (testing::makeFifo(dir / "fifo")) {
    ASSERT_EQ(system.status(dir / "fifo", status), 0);
    EXPECT_EQ(status.type, FileType::kOther);
    // Written to, a FIFO would keep a run waiting for its reader: it is no file to write.
    std::unique_ptr<WritableFile> file;
    EXPECT_EQ(system.openToRewrite(dir / "fifo", file), kNotAFile);
  }
  EXPECT_EQ(system.status(dir / "missing", status), ENOENT);
  EXPECT_EQ(system.linkStatus(dir / "missing", status), ENOENT);
  // "file" exists, so a call that handed the name on as a C string would stop at the NUL and find
  // it. ENOENT shows that the bytes after the NUL count.
  EXPECT_EQ(system.status(dir / "file" + std::string(1, '\0') + "x", status), ENOENT);
  if (testing::makeSymbolicLink("file", dir / "link")) {
    // linkStatus describes the link itself, and readLink gives the target as it was stored:
    // "file", without the folder in front.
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

// What is done in a held folder is done in that folder, whatever takes its name later; no
// symbolic link is followed into or in it.
TEST_F(SystemTest, AHeldFolderIsActedInWhateverTakesItsNameLater) {
  testing::makeFolder(dir / "a");
  std::unique_ptr<Folder> held;
  ASSERT_EQ(system.openFolder(dir / "a/", held), 0);
  EXPECT_EQ(held->name(), dir / "a/");
  std::unique_ptr<Folder> parent;
  ASSERT_EQ(system.openFolder(dir.path() + "/", parent), 0);
  std::unique_ptr<Folder> again;
  ASSERT_EQ(system.openFolderAt(*parent, "a", again), 0);
  EXPECT_EQ(again->name(), dir / "a/");
  FileStatus one;
  FileStatus other;
  ASSERT_EQ(system.statusAt(*held, "", one), 0);
  ASSERT_EQ(system.statusAt(*again, "", other), 0);
  EXPECT_EQ(std::make_pair(one.device, one.inode), std::make_pair(other.device, other.inode));
  EXPECT_EQ(one.type, FileType::kFolder);
#ifdef _WIN32
  // Held, it cannot be renamed away.
  std::error_code error;
  std::filesystem::rename(dir / "a", dir / "b", error);
  EXPECT_TRUE(error);
  const std::string moved = dir / "a";
#else
  // Renamed away, and another folder in its place: the held one is still the one acted in.
  std::filesystem::rename(dir / "a", dir / "b");
  testing::makeFolder(dir / "a");
  const std::string moved = dir / "b";
#endif
  std::unique_ptr<WritableFile> file;
  ASSERT_EQ(system.createNewAt(*held, "x", file), 0);
  EXPECT_EQ(file->close(), 0);
  EXPECT_TRUE(testing::fileExists(moved + "/x"));
  EXPECT_EQ(system.renameAt(*held, "x", "y"), 0);
  writeFile(moved + "/w", "w");
  EXPECT_EQ(system.linkAt(*held, "y", "w"), EEXIST);
  std::vector<std::string> names;
  ASSERT_EQ(system.listFolderAt(*held, names), 0);
  EXPECT_NE(std::find(names.begin(), names.end(), "y"), names.end());
  std::unique_ptr<FileLock> lock;
  EXPECT_EQ(system.lockFileAt(*held, ".y.gagwit-lock", true, lock), 0);
  EXPECT_TRUE(lock->made());
  EXPECT_EQ(system.writableAt(*held, ""), 0);
  EXPECT_EQ(system.syncFolderAt(*held), 0);
  EXPECT_EQ(system.unlinkAt(*held, "y"), 0);
  EXPECT_EQ(system.statusAt(*held, "y", one), ENOENT);
  writeFile(moved + "/file", "f");
  EXPECT_EQ(system.openFolderAt(*held, "file", again), ENOTDIR);
  if (!testing::makeSymbolicLink(dir / "a", moved + "/link")) return;
  std::unique_ptr<ReadableFile> read;
  EXPECT_EQ(system.openFolderAt(*held, "link", again), kSymbolicLink);
  EXPECT_EQ(system.openFolder(moved + "/link/", again), kSymbolicLink);
  EXPECT_EQ(system.openFolderAt(*held, "link/", again), kSymbolicLink);
  ASSERT_TRUE(testing::makeSymbolicLink("file", moved + "/filelink"));
  EXPECT_EQ(system.openForReadingAt(*held, "filelink", read), kSymbolicLink);
  EXPECT_EQ(system.openToRewriteAt(*held, "filelink", file), kSymbolicLink);
  EXPECT_EQ(system.lockFileAt(*held, "filelink", false, lock), kSymbolicLink);
  std::string text;
  ASSERT_EQ(system.readLinkAt(*held, "filelink", text), 0);
  EXPECT_EQ(text, "file");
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
  // link refuses a name that is taken, while rename replaces it. That is why "b" holds "a" two
  // lines on.
  EXPECT_EQ(system.link(dir / "a", dir / "b"), EEXIST);
  EXPECT_EQ(system.rename(dir / "a", dir / "b"), 0);
  EXPECT_EQ(readFile(dir / "b"), "a");
  std::vector<std::string> names;
  ASSERT_EQ(system.listFolder(dir.path(), names), 0);
  // The order of a listing is not relied on, so the names are sorted before they are compared.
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
