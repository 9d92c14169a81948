// What display file replacement keeps of a file on POSIX systems: its mode and the symbolic links
// that name it.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "display/replacement_set.h"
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

mode_t modeOf(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Writes `content` into `name` as a new member of `set` and closes it.
void stage(ReplacementSet& set, const std::string& name, const std::string& content) {
  std::unique_ptr<ByteSink> sink = set.add(name);
  sink->write(content);
  sink->close();
}

class ReplacementSetPosixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    writeFile(dir / "old", "earlier");
    // A mode that the umask of the tests below could not give a new file.
    ASSERT_EQ(::chmod((dir / "old").c_str(), 0604), 0);
  }

  TempDir dir;
  FaultySystem files;
};

TEST_F(ReplacementSetPosixTest, ReplacedFilesKeepTheirModeAndNewOnesFollowTheUmask) {
  mode_t mask = ::umask(022);
  {
    ReplacementSet set(files);
    stage(set, dir / "old", "new old");
    stage(set, dir / "fresh", "new fresh");
    set.commit();
  }
  ::umask(mask);
  EXPECT_EQ(modeOf(dir / "old"), 0604u);
  EXPECT_EQ(modeOf(dir / "fresh"), 0644u);  // 0666 less the umask
}

TEST_F(ReplacementSetPosixTest, AFileWrittenInPlaceKeepsItsMode) {
  FaultySystem refusing(SystemCall::kCreateNew, 1, EACCES);
  {
    ReplacementSet set(refusing);
    stage(set, dir / "old", "in place");
    set.commit();
  }
  EXPECT_EQ(readFile(dir / "old"), "in place");
  EXPECT_EQ(modeOf(dir / "old"), 0604u);
}

TEST_F(ReplacementSetPosixTest, ALinkStaysAndTheFileItNamesIsReplaced) {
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
  ASSERT_EQ(::lstat((dir / "link").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(readFile(dir / "real/target"), "through the link");
  EXPECT_EQ(readFile(dir / "real/missing"), "created where it points");
  EXPECT_EQ(listFolder(dir / "real"), (std::vector<std::string>{"missing", "target"}));
}

}  // namespace
}  // namespace gagwit
