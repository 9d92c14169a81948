// Display file replacement on Windows while another program holds a display file open without
// letting it be deleted, as most readers do.

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "base/run_failure.h"
#include "display/replacement_set.h"
#include "os/system.h"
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

TEST_F(ReplacementSetWindowsTest, AReaderThatLetsGoSoonOnlyDelaysTheCommit) {
  for (const char* name : {"joke.txt", "joke.ans"}) {
    SCOPED_TRACE(name);
    HeldOpen reader(dir / name);
    ASSERT_TRUE(reader.held());
    std::thread letGo([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      reader.release();
    });
    ReplacementSet set(realSystem());
    stageBoth(set, dir);
    set.commit();
    letGo.join();
    EXPECT_EQ(readFile(dir / "joke.txt"), "new joke.txt");
    EXPECT_EQ(readFile(dir / "joke.ans"), "new joke.ans");
    EXPECT_EQ(listFolder(dir.path()), (std::vector<std::string>{"joke.ans", "joke.txt"}));
  }
}

TEST_F(ReplacementSetWindowsTest, AReaderThatHoldsOnFailsTheCommitAndKeepsBothFiles) {
  for (const char* name : {"joke.txt", "joke.ans"}) {
    SCOPED_TRACE(name);
    HeldOpen reader(dir / name);
    ASSERT_TRUE(reader.held());
    {
      ReplacementSet set(realSystem());
      stageBoth(set, dir);
      try {
        set.commit();
        ADD_FAILURE() << "the commit replaced a file held open";
      } catch (const RunFailure& failure) {
        EXPECT_EQ(failure.kind, RunFailure::Kind::kWriteFailed);
        EXPECT_EQ(failure.name, dir / name);
      }
    }
    EXPECT_EQ(readFile(dir / "joke.txt"), "earlier joke.txt");
    EXPECT_EQ(readFile(dir / "joke.ans"), "earlier joke.ans");
    for (const std::string& entry : listFolder(dir.path())) {
      EXPECT_EQ(entry.find(".gagwit-new"), std::string::npos) << entry;
    }
  }
}

}  // namespace
}  // namespace gagwit
