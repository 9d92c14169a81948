// Runs of the built binary under signals and on a full disk.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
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

// What a writer puts into the FIFO `path` within two minutes, up to its end.
std::string drainFifo(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  std::string bytes;
  bool connected = false;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (fd >= 0 && std::chrono::steady_clock::now() < deadline) {
    char buffer[4096];
    ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count > 0) {
      bytes.append(buffer, static_cast<std::size_t>(count));
      connected = true;
    } else if (count == 0 && connected) {
      break;  // the writer has closed it
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  if (fd >= 0) ::close(fd);
  return bytes;
}

TEST(ReliabilityPosixTest, ASignalWhileWritingRemovesTheTemporariesAndEndsTheRun) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    TempDir dir;
    writeFile(dir / "jokes.dat", "***\r\nA\r\n***\r\n");
    writeFile(dir / "joke.txt", kEarlierPlain);
    // The colour file is a FIFO with no reader: the run waits there with its plain temporary made.
    ASSERT_TRUE(testing::makeFifo(dir / "joke.ans"));
    writeFile(dir / "gagwit.cfg", configFor("jokes.dat", "joke.ans", "joke.txt"));
    int process = testing::startBinary(dir.path(), {"gagwit.cfg"});
    ASSERT_TRUE(testing::waitUntil([&] { return hasTemporary(dir.path()); }));
    ::kill(process, signal);
    EXPECT_EQ(testing::waitForExit(process), 128 + signal);  // ended by the signal
    EXPECT_FALSE(hasTemporary(dir.path()));
    EXPECT_EQ(readFile(dir / "joke.txt"), kEarlierPlain);
  }
}

TEST(ReliabilityPosixTest, ASignalEndingARunOnATerminalResetsTheConsole) {
  TempDir dir;
  writeFile(dir / "jokes.dat", "***\r\nA\r\n***\r\n");
  ASSERT_TRUE(testing::makeFifo(dir / "joke.ans"));  // the run waits there, as above
  writeFile(dir / "gagwit.cfg", configFor("jokes.dat", "joke.ans", "joke.txt"));
  RunResult result = testing::runBinaryOnTerminal(dir.path(), {"gagwit.cfg"}, {}, [&](int process) {
    EXPECT_TRUE(testing::waitUntil([&] { return hasTemporary(dir.path()); }));
    ::kill(process, SIGTERM);
  });
  EXPECT_EQ(result.status, 128 + SIGTERM);
  EXPECT_TRUE(result.out.starts_with("\x1b[1;34;40mGagwit Version")) << result.out;
  EXPECT_TRUE(result.out.ends_with("\x1b[0;37;40m\x1b[0m\x1b[1A\n")) << result.out;
  EXPECT_FALSE(hasTemporary(dir.path()));
}

TEST(ReliabilityPosixTest, ASignalIgnoredAtTheStartStaysIgnored) {
  TempDir dir;
  writeFile(dir / "jokes.dat", "***\r\nA\r\n***\r\n");
  ASSERT_TRUE(testing::makeFifo(dir / "joke.ans"));
  writeFile(dir / "gagwit.cfg", configFor("jokes.dat", "joke.ans", "joke.txt"));
  ::signal(SIGHUP, SIG_IGN);  // as nohup starts a program; the run inherits it
  int process = testing::startBinary(dir.path(), {"gagwit.cfg"});
  ::signal(SIGHUP, SIG_DFL);
  ASSERT_TRUE(testing::waitUntil([&] { return hasTemporary(dir.path()); }));
  ::kill(process, SIGHUP);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // The run, waiting for a reader of the colour file, takes no notice and finishes.
  EXPECT_NE(drainFifo(dir / "joke.ans").find("@MORE@"), std::string::npos);
  EXPECT_EQ(testing::waitForExit(process), 0);
  EXPECT_NE(readFile(dir / "joke.txt").find("A\r\n"), std::string::npos);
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
