// The file system on Windows: names are opened as written, either separator and a drive may
// appear, and two spellings of one name are one file.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testing/test_process.h"
#include "text/file_names.h"

namespace gagwit {
namespace {

using testing::TempDir;
using testing::writeFile;

class FileSystemWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::makeFolder(dir / "sub");
    writeFile(dir / "sub/b.txt", "b");
    writeFile(dir / "sub/c.txt", "c");
  }

  TempDir dir;
};

TEST_F(FileSystemWindowsTest, NamesAreUsedAsWritten) {
  for (const char* name : {"SUB/B.TXT", "sub\\b.txt", "C:JOKES.DAT", "", "a name "}) {
    EXPECT_EQ(resolveName(realSystem(), name), name);
  }
}

TEST_F(FileSystemWindowsTest, IdentityCoversSpellingsAndLinks) {
  std::filesystem::create_hard_link(dir / "sub/b.txt", dir / "sub/hard");
  FileIdentity b = identifyFile(realSystem(), dir / "sub/b.txt");
  EXPECT_TRUE(b.exists);
  EXPECT_EQ(identifyFile(realSystem(), dir / "SUB/B.TXT"), b);
  EXPECT_EQ(identifyFile(realSystem(), dir / "sub\\b.txt"), b);
  EXPECT_EQ(identifyFile(realSystem(), dir / "sub/hard"), b);
  EXPECT_NE(identifyFile(realSystem(), dir / "sub/c.txt"), b);
  FileIdentity fresh = identifyFile(realSystem(), dir / "sub/new.txt");
  EXPECT_FALSE(fresh.exists);
  EXPECT_EQ(identifyFile(realSystem(), dir / "SUB\\NEW.TXT"), fresh);
  EXPECT_EQ(identifyFile(realSystem(), dir / "sub/./New.Txt"), fresh);
  EXPECT_EQ(identifyFile(realSystem(), dir / "sub/new.txt. ."),
            fresh);  // Windows drops a name's final dots and spaces
  EXPECT_NE(identifyFile(realSystem(), dir / "new.txt"), fresh);
  EXPECT_EQ(identifyFile(realSystem(), "nul"), identifyFile(realSystem(), "NUL"));
}

}  // namespace
}  // namespace gagwit
