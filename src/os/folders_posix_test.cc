// Folders held on POSIX, through openat2 and name by name alike.

#include "os/folders_posix.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "os/system.h"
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

}  // namespace
}  // namespace gagwit
