// Runs of the built binary under signals and on a full disk.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/statvfs.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/mount.h>
#endif

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "testing/fixtures.h"
#include "testing/test_process.h"

namespace gagwit {
namespace {

using testing::configFor;
using testing::kEarlierColour;
using testing::kEarlierPlain;
using testing::listFolder;
using testing::readFile;
using testing::RunResult;
using testing::TempDir;
using testing::writeFile;

bool hasTemporary(const std::string& dir) {
  for (const std::string& name : listFolder(dir)) {
    if (name.find(".gagwit-") != std::string::npos) return true;
  }
  return false;
}

// A pseudo-terminal whose other side nobody reads until drain(): a colour display file written
// there (in place, as devices are) fills its buffer, and the run waits, its plain temporary made.
class UnreadTerminal {
 public:
  UnreadTerminal() : master_(::posix_openpt(O_RDWR | O_NOCTTY)) {
    if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0) {
      name_ = ::ptsname(master_);
    }
  }
  ~UnreadTerminal() {
    if (master_ >= 0) ::close(master_);
  }
  UnreadTerminal(const UnreadTerminal&) = delete;
  UnreadTerminal& operator=(const UnreadTerminal&) = delete;

  // The terminal's name for a configuration; empty where none could be made.
  const std::string& name() const { return name_; }

  // Whether something has been written there.
  bool written() const {
    pollfd ready{master_, POLLIN, 0};
    return ::poll(&ready, 1, 0) == 1 && (ready.revents & POLLIN) != 0;
  }

  // Reads what is written there until the last writer has let go.
  std::string drain() {
    std::string bytes;
    char buffer[4096];
    for (;;) {
      ssize_t count = ::read(master_, buffer, sizeof buffer);
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) return bytes;  // EIO once nobody holds the other side
      bytes.append(buffer, static_cast<std::size_t>(count));
    }
  }

 private:
  int master_;
  std::string name_;
};

// A joke too long for any terminal's buffer.
std::string hugeJoke() {
  std::string jokes = "***\r\n";
  for (int line = 0; line < 20000; ++line) jokes += std::string(100, 'h') + "\r\n";
  return jokes + "***\r\n";
}

// Waits until the run in `dir` waits, writing to `terminal`, with its plain temporary made.
void waitForTheRunToWait(const TempDir& dir, const UnreadTerminal& terminal) {
  ASSERT_TRUE(testing::waitUntil([&] { return hasTemporary(dir.path()) && terminal.written(); }));
}

TEST(ReliabilityPosixTest, ASignalWhileWritingRemovesTheTemporariesAndEndsTheRun) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    TempDir dir;
    UnreadTerminal terminal;
    ASSERT_FALSE(terminal.name().empty());
    writeFile(dir / "jokes.dat", hugeJoke());
    writeFile(dir / "joke.txt", kEarlierPlain);
    writeFile(dir / "gagwit.cfg", configFor("jokes.dat", terminal.name(), "joke.txt"));
    int process = testing::startBinary(dir.path(), {"gagwit.cfg"});
    waitForTheRunToWait(dir, terminal);
    ::kill(process, signal);
    EXPECT_EQ(testing::waitForExit(process), 128 + signal);  // ended by the signal
    EXPECT_FALSE(hasTemporary(dir.path()));
    EXPECT_EQ(readFile(dir / "joke.txt"), kEarlierPlain);
  }
}

TEST(ReliabilityPosixTest, ASignalEndingARunOnATerminalResetsTheConsole) {
  TempDir dir;
  UnreadTerminal terminal;
  ASSERT_FALSE(terminal.name().empty());
  writeFile(dir / "jokes.dat", hugeJoke());
  writeFile(dir / "gagwit.cfg", configFor("jokes.dat", terminal.name(), "joke.txt"));
  RunResult result = testing::runBinaryOnTerminal(dir.path(), {"gagwit.cfg"}, {}, [&](int process) {
    waitForTheRunToWait(dir, terminal);
    ::kill(process, SIGTERM);
  });
  EXPECT_EQ(result.status, 128 + SIGTERM);
  EXPECT_TRUE(result.out.starts_with("\x1b[1;34;40mGagwit Version")) << result.out;
  EXPECT_TRUE(result.out.ends_with("\x1b[0;37;40m\x1b[0m\x1b[1A\n")) << result.out;
  EXPECT_FALSE(hasTemporary(dir.path()));
}

TEST(ReliabilityPosixTest, ASignalIgnoredAtTheStartStaysIgnored) {
  TempDir dir;
  UnreadTerminal terminal;
  ASSERT_FALSE(terminal.name().empty());
  writeFile(dir / "jokes.dat", hugeJoke());
  writeFile(dir / "gagwit.cfg", configFor("jokes.dat", terminal.name(), "joke.txt"));
  ::signal(SIGHUP, SIG_IGN);  // as nohup starts a program; the run inherits it
  int process = testing::startBinary(dir.path(), {"gagwit.cfg"});
  ::signal(SIGHUP, SIG_DFL);
  waitForTheRunToWait(dir, terminal);
  ::kill(process, SIGHUP);
  // The run, waiting for its colour file to be read, takes no notice and finishes.
  EXPECT_NE(terminal.drain().find("@MORE@"), std::string::npos);
  EXPECT_EQ(testing::waitForExit(process), 0);
  EXPECT_TRUE(readFile(dir / "joke.txt").ends_with("@MORE@\r\n"));
  EXPECT_FALSE(hasTemporary(dir.path()));
}

// A folder on a tiny file system of its own, where the machine allows mounting one.
class FullDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
#if defined(__linux__)
    testing::makeFolder(dir / "disk");
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
    if (::mount("tmpfs", (dir / "disk").c_str(), "tmpfs", 0, "size=256k") != 0) {
      GTEST_SKIP() << "this machine does not allow mounting a tmpfs: " << strerror(errno);
    }
    mounted = true;
#else
    GTEST_SKIP() << "mounting a small tmpfs is done on Linux only";
#endif
  }

  void TearDown() override {
#if defined(__linux__)
    if (mounted) ::umount2((dir / "disk").c_str(), MNT_DETACH);
#endif
  }

  TempDir dir;
  bool mounted = false;
};

TEST_F(FullDiskTest, TheSecondFileDoesNotFitAndTheEarlierPairStays) {
  // About 40 KiB plain and 50 KiB in colour, each written at its close.
  std::string joke = "***\r\n";
  while (joke.size() < 40 * 1024) joke += "A line of a long joke that fills the disk.\r\n";
  writeFile(dir / "jokes.dat", joke + "***\r\n");
  writeFile(dir / "disk/joke.txt", kEarlierPlain);
  writeFile(dir / "disk/joke.ans", kEarlierColour);
  writeFile(dir / "gagwit.cfg", configFor("jokes.dat", "disk/joke.ans", "disk/joke.txt"));
  // Leave room for the plain file but not for the colour file as well.
  struct statvfs disk;
  ASSERT_EQ(::statvfs((dir / "disk").c_str(), &disk), 0);
  std::size_t free = disk.f_bavail * disk.f_frsize;
  ASSERT_GT(free, 100u * 1024);
  writeFile(dir / "disk/filler", std::string(free - 64 * 1024, 'f'));

  RunResult result = testing::runBinary(dir.path(), {"gagwit.cfg"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "Cannot write Display file! - disk/joke.ans: No space left on device\n");
  EXPECT_EQ(readFile(dir / "disk/joke.txt"), kEarlierPlain);
  EXPECT_EQ(readFile(dir / "disk/joke.ans"), kEarlierColour);
  EXPECT_EQ(listFolder(dir / "disk"), (std::vector<std::string>{"filler", "joke.ans", "joke.txt"}));
}

}  // namespace
}  // namespace gagwit
