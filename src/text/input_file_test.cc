// Opening inputs, on every system.

#include "text/input_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/run_failure.h"
#include "testing/test_process.h"

namespace gagwit {
namespace {

using testing::TempDir;

TEST(InputFileTest, OpenInputRefusesWhatCannotBeReadAsAsked) {
  TempDir dir;
  testing::makeFolder(dir / "sub");
  testing::writeFile(dir / "sub/b.txt", "b");
  struct Case {
    std::string name;
    InputKind kind;
    bool opens;
  };
  std::vector<Case> cases = {
      {dir / "sub/b.txt", InputKind::kRegularFile, true},
      {dir / "sub/b.txt", InputKind::kAnyFile, true},
      {dir / "sub", InputKind::kAnyFile, false},
      {dir / "sub/none", InputKind::kAnyFile, false},
      {"", InputKind::kAnyFile, false},
      {testing::deviceName(), InputKind::kAnyFile, true},
      {testing::deviceName(), InputKind::kRegularFile, false},
  };
  if (testing::makeFifo(dir / "fifo")) {
    cases.push_back({dir / "fifo", InputKind::kRegularFile, false});
    cases.push_back(
        {dir / "fifo", InputKind::kAnyFile, true});  // opened without waiting for a writer
  }
  if (testing::namesIgnoreCase()) {
    cases.push_back({dir / "SUB\\B.TXT", InputKind::kRegularFile, true});
  }
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    try {
      openInput(realSystem(), test.name, test.kind);
      EXPECT_TRUE(test.opens);
    } catch (const RunFailure& failure) {
      EXPECT_FALSE(test.opens);
      EXPECT_EQ(failure.kind, RunFailure::Kind::kOpenFailed);
      EXPECT_EQ(failure.name, test.name);
    }
  }
}

std::int64_t changedAt(const std::string& name) {
  FileStatus status;
  EXPECT_EQ(realSystem().status(name, status), 0);
  return status.changed;
}

std::optional<SourceStamp> stampOf(const std::string& name) {
  return openInput(realSystem(), name, InputKind::kRegularFile)->stamp();
}

TEST(InputFileTest, ARewriteInPlaceIsAnotherVersionWhateverItPutsBack) {
  TempDir dir;
  const std::string name = dir / "jokes.dat";
  testing::writeFile(name, "***\r\nA\r\n***\r\n");
  // A modification time in whole seconds, which every system can set again exactly.
  const auto modified =
      std::chrono::floor<std::chrono::seconds>(std::filesystem::last_write_time(name)) -
      std::chrono::hours(1);
  std::filesystem::last_write_time(name, modified);
  std::optional<SourceStamp> before = stampOf(name);
  // The file system's clock moves in ticks: a rewrite in the same tick would leave every time as
  // it was. Wait until a file written now is changed later than this one.
  ASSERT_TRUE(testing::waitUntil([&] {
    testing::writeFile(dir / "probe", "x");
    return changedAt(dir / "probe") != changedAt(name);
  }));
  testing::writeFile(name, "***\r\nB\r\n***\r\n");  // the same size, in place
  std::filesystem::last_write_time(name, modified);
  std::optional<SourceStamp> after = stampOf(name);
  ASSERT_TRUE(before && after);
  EXPECT_EQ(after->inode, before->inode);
  EXPECT_EQ(after->size, before->size);
  EXPECT_EQ(after->modified, before->modified);
  EXPECT_NE(*after, *before);
}

}  // namespace
}  // namespace gagwit
