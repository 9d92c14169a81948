// Display file replacement on Windows while another program holds a display file open without
// letting it be deleted, as most readers do.

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/run_failure.h"
#include "display/replacement_set.h"
#include "os/system.h"
#include "testing/faulty_system.h"
#include "testing/test_process.h"

namespace gagwit {
namespace {

using testing::listFolder;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

// Holds `path` open for reading, sharing reads and writes but not removal, until destroyed.
class HeldOpen {
 public:
  explicit HeldOpen(const std::string& path)
      : handle_(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~HeldOpen() { release(); }
  HeldOpen(const HeldOpen&) = delete;
  HeldOpen& operator=(const HeldOpen&) = delete;

  bool held() const { return handle_ != INVALID_HANDLE_VALUE; }
  void release() {
    if (held()) ::CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE));
  }

 private:
  HANDLE handle_;
};

void stageBoth(ReplacementSet& set, const TempDir& dir) {
  for (const char* name : {"joke.txt", "joke.ans"}) {
    std::unique_ptr<ByteSink> sink = set.add(dir / name);
    sink->write(std::string("new ") + name);
    sink->close();
  }
}

class ReplacementSetWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    writeFile(dir / "joke.txt", "earlier joke.txt");
    writeFile(dir / "joke.ans", "earlier joke.ans");
  }

  TempDir dir;
};

// The readers hold on for a time on the system's clock, which the fault system keeps without
// waiting: a reader that lets go within 30 seconds only delays the commit, one that holds on
// fails it and leaves both earlier files.
TEST_F(ReplacementSetWindowsTest, AReaderIsWaitedForUpToThirtySeconds) {
  struct Case {
    const char* name;          // the file held open
    std::uint64_t letGoAfter;  // milliseconds; 0: never
  } cases[] = {
      {"joke.txt", 1'000},
      {"joke.ans", 29'000},
      {"joke.txt", 0},
      {"joke.ans", 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.name) + " let go after " + std::to_string(test.letGoAfter));
    SetUp();
    HeldOpen reader(dir / test.name);
    ASSERT_TRUE(reader.held());
    testing::FaultySystem system;
    system.afterPause = [&] {
      if (test.letGoAfter != 0 && system.paused() >= test.letGoAfter) reader.release();
    };
    {
      ReplacementSet set(system);
      stageBoth(set, dir);
      try {
        set.commit();
        EXPECT_NE(test.letGoAfter, 0u) << "the commit replaced a file held open";
      } catch (const RunFailure& failure) {
        EXPECT_EQ(test.letGoAfter, 0u);
        EXPECT_EQ(failure.kind, RunFailure::Kind::kWriteFailed);
        EXPECT_EQ(failure.name, dir / test.name);
        EXPECT_EQ(failure.error, kHeldOpen);
        // 30 seconds for the rename, and as long again to remove the backup of the held file.
        EXPECT_EQ(system.paused(), 60'000u);
      }
    }
    reader.release();
    std::string earlier = test.letGoAfter == 0 ? "earlier " : "new ";
    EXPECT_EQ(readFile(dir / "joke.txt"), earlier + "joke.txt");
    EXPECT_EQ(readFile(dir / "joke.ans"), earlier + "joke.ans");
    // The backup of a file held for good could not be removed either; a later run clears it.
    std::vector<std::string> left;
    for (const std::string& entry : listFolder(dir.path())) {
      if (test.letGoAfter != 0 || !entry.ends_with(".gagwit-old")) left.push_back(entry);
      std::filesystem::remove(dir / entry);
    }
    EXPECT_EQ(left, (std::vector<std::string>{"joke.ans", "joke.txt"}));
  }
}

}  // namespace
}  // namespace gagwit
