#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "testing/test_process.h"
#include "text/file_names.h"

namespace gagwit {
namespace {

using testing::TempDir;
using testing::writeFile;

class FileSystemPosixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::mkdir((dir / "sub").c_str(), 0777), 0);
    ASSERT_EQ(::mkdir((dir / "sub/Inner").c_str(), 0777), 0);
    writeFile(dir / "sub/Inner/Jokes.Dat", "x");
    writeFile(dir / "sub/a.txt", "lower");
    writeFile(dir / "sub/A.TXT", "upper");
    writeFile(dir / "sub/b.txt", "b");
  }

  std::string resolved(const std::string& name) {
    std::string full = resolveName(realSystem(), dir.path() + "/" + name);
    return full.substr(dir.path().size() + 1);
  }

  TempDir dir;
};

TEST_F(FileSystemPosixTest, ResolveNameFindsEntriesInAnyCase) {
  struct Case {
    const char* name;
    const char* expected;
  } cases[] = {
      {"sub/Inner/Jokes.Dat", "sub/Inner/Jokes.Dat"},  // exact
      {"SUB/INNER/JOKES.DAT", "sub/Inner/Jokes.Dat"},  // every component folded
      {"sub/A.TXT", "sub/A.TXT"},                      // an exact match wins
      {"sub/a.txt", "sub/a.txt"},
      {"SUB/a.TXT", "sub/A.TXT"},  // of two folded matches the first in byte order
      {"SUB/B.TXT", "sub/b.txt"},
      {"SUB/NEW.TXT", "sub/NEW.TXT"},      // a new file keeps its name
      {"MISSING/B.TXT", "MISSING/B.TXT"},  // nothing below a missing folder is looked up
      {"SUB/./INNER//JOKES.DAT", "sub/./Inner//Jokes.Dat"},
      {"SUB/INNER/../B.TXT", "sub/Inner/../b.txt"},
      {"SUB/INNER/", "sub/Inner/"},
      {"SUB/B.TXT ", "sub/B.TXT "},  // a trailing space is part of the name
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(resolved(test.name), test.expected);
  }
  EXPECT_EQ(resolveName(realSystem(), ""), "");
  EXPECT_EQ(resolveName(realSystem(), "/"), "/");
}

TEST_F(FileSystemPosixTest, IdentityFollowsLinksAndSpellings) {
  ASSERT_EQ(::symlink("b.txt", (dir / "sub/link").c_str()), 0);
  ASSERT_EQ(::link((dir / "sub/b.txt").c_str(), (dir / "sub/hard").c_str()), 0);
  FileIdentity b = identifyFile(realSystem(), dir / "sub/b.txt");
  EXPECT_TRUE(b.exists);
  EXPECT_EQ(identifyFile(realSystem(), dir / "sub/link"), b);
  EXPECT_EQ(identifyFile(realSystem(), dir / "sub/hard"), b);
  EXPECT_EQ(identifyFile(realSystem(), dir / "sub/Inner/../b.txt"), b);
  EXPECT_NE(identifyFile(realSystem(), dir / "sub/a.txt"), b);
  // Files that do not exist yet are one file when they would be created as one.
  FileIdentity fresh = identifyFile(realSystem(), dir / "sub/new.txt");
  EXPECT_FALSE(fresh.exists);
  EXPECT_EQ(identifyFile(realSystem(), dir / "sub/./new.txt"), fresh);
  EXPECT_EQ(identifyFile(realSystem(), dir / "sub//new.txt"), fresh);
  EXPECT_NE(identifyFile(realSystem(), dir / "sub/NEW.txt"), fresh);
  EXPECT_NE(identifyFile(realSystem(), dir / "sub/Inner/new.txt"), fresh);
  // And a link to a file not there yet leads to it.
  ASSERT_EQ(::symlink("new.txt", (dir / "sub/to-new").c_str()), 0);
  ASSERT_EQ(::symlink("../to-new", (dir / "sub/Inner/to-to-new").c_str()), 0);
  EXPECT_EQ(identifyFile(realSystem(), dir / "sub/to-new"), fresh);
  EXPECT_EQ(identifyFile(realSystem(), dir / "sub/Inner/to-to-new"), fresh);
}

}  // namespace
}  // namespace gagwit
