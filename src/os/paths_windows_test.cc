// How file names are spelled on Windows.

#include <gtest/gtest.h>

#include "os/paths.h"

namespace gagwit {
namespace {

// Runs tables of paths through the Windows splitting of names. Separators must come back as
// written, '/' or '\', and a drive with no separator after it, as in "C:joke.txt", must still be
// found.
TEST(PathsWindowsTest, FolderOfTakesEitherSeparatorAndADrive) {
  struct Case {
    const char* path;
    const char* folder;
  } cases[] = {
      {"joke.txt", ""},
      {"bbs/joke.txt", "bbs/"},
      {"bbs\\joke.txt", "bbs\\"},
      {"C:joke.txt", "C:"},
      {"C:\\joke.txt", "C:\\"},
      {"a\\b/c", "a\\b/"},
      {"\\\\server\\share\\x", "\\\\server\\share\\"},
  };
  for (const Case& test : cases) EXPECT_EQ(folderOf(test.path), test.folder) << test.path;
}

// The share's root ends only after its second name, and a drive's letter keeps its case.
TEST(PathsWindowsTest, RootOfNamesTheDriveTheShareOrNone) {
  struct Case {
    const char* path;
    const char* root;
  } cases[] = {
      {"bbs\\joke.txt", ""},
      {"C:joke.txt", "C:"},
      {"C:\\bbs\\joke.txt", "C:\\"},
      {"c:/bbs/joke.txt", "c:/"},
      {"\\\\server\\share\\bbs\\x", "\\\\server\\share\\"},
      {"\\bbs\\x", "\\"},
  };
  for (const Case& test : cases) EXPECT_EQ(rootOf(test.path), test.root) << test.path;
}

}  // namespace
}  // namespace gagwit
