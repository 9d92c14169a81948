// Opening inputs, on every system.

#include "text/input_file.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace gagwit
