// The running system's calls, as the layers above the seam rely on them: failures as errno
// values, file types, and the calls that put display files in place.

#include "os/system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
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
  // Nothing is written through this handle and close() is not called, so the empty content read
  // back shows that opening to rewrite is what drops the old "abc".
  ASSERT_EQ(system.openToRewrite(dir / "new", again), 0);
  again.reset();  // closed unclosed, emptied
  EXPECT_EQ(readFile(dir / "new"), "");
  EXPECT_EQ(system.openToRewrite(dir / "missing", again), ENOENT);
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

}  // namespace
}  // namespace gagwit
