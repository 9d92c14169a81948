// How file names are spelled on POSIX systems.

#include <gtest/gtest.h>

#include "os/paths.h"

namespace gagwit {
namespace {

// Checks that only '/' splits a path here: a trailing slash stays, so "a/b/" comes back whole,
// while backslashes and a leading "C:" yield neither a folder nor a root.
TEST(PathsPosixTest, FolderOfKeepsTheLastSlash) {
  struct Case {
    const char* path;
    const char* folder;
  } cases[] = {
      {"joke.txt", ""}, {"bbs/joke.txt", "bbs/"}, {"/joke.txt", "/"}, {"a/b/", "a/b/"},
      {"a\\b", ""},     {"C:joke.txt", ""},
  };
  for (const Case& test : cases) EXPECT_EQ(folderOf(test.path), test.folder) << test.path;
  EXPECT_EQ(rootOf("/srv/bbs/joke.txt"), "/");
  EXPECT_EQ(rootOf("bbs/joke.txt"), "");
  EXPECT_EQ(rootOf("C:\\joke.txt"), "");
}

}  // namespace
}  // namespace gagwit
