// Runs of the built binary under signals, a full disk, many runs at once and hostile input.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/mount.h>
#endif

#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "run/test_process.h"

namespace gagwit {
namespace {

using testing::fileExists;
using testing::listFolder;
using testing::readFile;
using testing::RunResult;
using testing::TempDir;
using testing::writeFile;

// AddressSanitizer's shadow memory makes any program large, and so does an emulator: memory is not
// measured under either.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

const std::string kEarlierPlain = "earlier plain\r\n";
const std::string kEarlierColour = "earlier colour\r\n";

std::string configFor(const std::string& data, const std::string& colour, const std::string& plain) {
  return "Joke\r\n" + data + "\r\nyellow\r\ngrey\r\n" + colour + "\r\n" + plain + "\r\n";
}

bool hasTemporary(const std::string& dir) {
  for (const std::string& name : listFolder(dir)) {
    if (name.find(".gagwit-") != std::string::npos) return true;
  }
  return false;
}

TEST(ReliabilityTest, ASignalWhileWritingRemovesTheTemporaries) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    TempDir dir;
    writeFile(dir / "jokes.dat", "***\r\nA\r\n***\r\n");
    writeFile(dir / "joke.txt", kEarlierPlain);
    // The colour file is a FIFO with no reader: the run waits there with its plain temporary made.
    ASSERT_EQ(::mkfifo((dir / "joke.ans").c_str(), 0666), 0);
    writeFile(dir / "gagwit.cfg", configFor("jokes.dat", "joke.ans", "joke.txt"));
    int process = testing::startGagwit(dir.path(), {"gagwit.cfg"});
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!hasTemporary(dir.path()) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(hasTemporary(dir.path()));
    ::kill(process, signal);
    EXPECT_EQ(testing::waitForExit(process), 1);
    EXPECT_FALSE(hasTemporary(dir.path()));
    EXPECT_EQ(readFile(dir / "joke.txt"), kEarlierPlain);
  }
}

// A folder on a tiny file system of its own, where the machine allows mounting one.
class FullDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
#if defined(__linux__)
    ASSERT_EQ(::mkdir((dir / "disk").c_str(), 0777), 0);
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

  RunResult result = testing::runGagwit(dir.path(), {"gagwit.cfg"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "Cannot write Display file! - disk/joke.ans\n");
  EXPECT_EQ(readFile(dir / "disk/joke.txt"), kEarlierPlain);
  EXPECT_EQ(readFile(dir / "disk/joke.ans"), kEarlierColour);
  EXPECT_EQ(listFolder(dir / "disk"), (std::vector<std::string>{"filler", "joke.ans", "joke.txt"}));
}

// Reads both display files over and over until `stop` reports its writer gone; exits with the
// number of reads (up to 100) that saw anything but a whole bulletin.
[[noreturn]] void readWholeFilesUntil(int stop, const TempDir& dir) {
  int torn = 0;
  pollfd done{stop, POLLIN, 0};
  while (::poll(&done, 1, 0) == 0) {
    std::string plain = readFile(dir / "joke.txt");
    std::string colour = readFile(dir / "joke.ans");
    bool whole = plain.starts_with("@CLS@\r\n") && plain.ends_with("@MORE@\r\n") &&
                 colour.starts_with("@CLS@\r\n") && colour.ends_with("@MORE@\r\n\x1b[0m\r\n");
    if (!whole && torn < 100) ++torn;
  }
  ::_exit(torn);
}

TEST(ReliabilityTest, ReadersSeeWholeFilesWhileManyRunsReplaceThem) {
  TempDir dir;
  std::string jokes = "***\r\n";
  for (int i = 0; i < 200; ++i) {
    for (int line = 0; line < 50; ++line) jokes += "Joke " + std::to_string(i) + ", line " + std::to_string(line) + "\r\n";
    jokes += "***\r\n";
  }
  writeFile(dir / "jokes.dat", jokes);
  writeFile(dir / "gagwit.cfg", configFor("jokes.dat", "joke.ans", "joke.txt"));
  ASSERT_EQ(testing::runGagwit(dir.path(), {"gagwit.cfg"}).status, 0);

  int stop[2];
  ASSERT_EQ(::pipe(stop), 0);
  pid_t reader = ::fork();
  if (reader == 0) {
    ::close(stop[1]);
    readWholeFilesUntil(stop[0], dir);
  }
  ::close(stop[0]);
  for (int round = 0; round < 3; ++round) {
    std::vector<int> runs;
    for (int i = 0; i < 16; ++i) runs.push_back(testing::startGagwit(dir.path(), {"gagwit.cfg"}));
    for (int run : runs) EXPECT_EQ(testing::waitForExit(run), 0);
  }
  ::close(stop[1]);
  EXPECT_EQ(testing::waitForExit(reader), 0) << "reads that saw a torn display file";
  EXPECT_EQ(listFolder(dir.path()),
            (std::vector<std::string>{"gagwit.cfg", "joke.ans", "joke.txt", "jokes.dat"}));
}

std::string noise(std::size_t size) {
  std::mt19937 generator(20261222);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(generator() & 0xff);
  return bytes;
}

std::string manySeparators(std::size_t count) {
  std::string bytes;
  bytes.reserve(count * 5);
  for (std::size_t i = 0; i < count; ++i) bytes += "***\r\n";
  return bytes;
}

TEST(ReliabilityTest, HostileDataFilesEndClearlyInLittleMemory) {
  constexpr long kMostKiB = 8 * 1024;
  const std::string line32766(32766, 'x');
  const std::string noJokes = "No Jokes in data file! - jokes.dat\n";
  struct Case {
    const char* comment;
    std::function<std::string()> data;  // made when needed, so that the test itself stays small
    int status;         // 0, 1, or -1 for either
    std::string err;    // checked when not empty
    std::string shown;  // in the plain file, when not empty
  } cases[] = {
      {"binary noise", [] { return noise(4 << 20); }, -1, "", ""},
      {"NUL bytes only", [] { return std::string(1 << 20, '\0'); }, 1, noJokes, ""},
      {"100 MB without a CR", [] { return std::string(100 << 20, 'n'); }, 1, noJokes, ""},
      {"a line of 32766 bytes", [&] { return "***\r\n" + line32766 + "\r\n***\r\n"; }, 0, "", line32766},
      {"a line of 32767 bytes", [&] { return "***\r\n" + line32766 + "x\r\n***\r\n"; }, 1, noJokes, ""},
      {"a line of 32768 bytes", [&] { return "***\r\n" + line32766 + "xx\r\n***\r\n"; }, 1, noJokes, ""},
      {"a line too long ends the count",
       [&] { return "***\r\nA\r\n***\r\n" + line32766 + "x\r\n***\r\nB\r\n***\r\n"; }, 0, "", "\r\nA\r\n"},
      {"a million separators", [] { return manySeparators(1'000'000); }, 0, "", ""},
      {"Ctrl-Z first", [] { return "\x1a***\r\nA\r\n***\r\n"; }, 1, noJokes, ""},
  };
  TempDir dir;
  writeFile(dir / "gagwit.cfg", configFor("jokes.dat", "joke.ans", "joke.txt"));
  for (const Case& test : cases) {
    SCOPED_TRACE(test.comment);
    writeFile(dir / "jokes.dat", test.data());
    RunResult result = testing::runGagwitMeasured(dir.path(), {"gagwit.cfg"});
    EXPECT_TRUE(result.status == 0 || result.status == 1) << result.status;
    if (test.status >= 0) {
      EXPECT_EQ(result.status, test.status) << result.err;
    }
    if (!test.err.empty()) {
      EXPECT_EQ(result.err, test.err);
    }
    if (result.status == 0) {
      std::string plain = readFile(dir / "joke.txt");
      EXPECT_TRUE(plain.ends_with("@MORE@\r\n"));
      EXPECT_NE(plain.find(test.shown), std::string::npos);
    }
    if (!kSanitized && !testing::emulated()) {
      EXPECT_LT(result.peakKiB, kMostKiB);
    }
  }
}

TEST(ReliabilityTest, UnusualNamesAreJustNames) {
  TempDir dir;
  const std::string data = "joke data \xe9t\xe9.dat";
  writeFile(dir / data, "***\r\nA\r\n***\r\n");
  writeFile(dir / "-my jokes.cfg", configFor(data, "-colour \xe9.ans", "plain file.txt"));
  RunResult result = testing::runGagwit(dir.path(), {"-my", "jokes.cfg"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(fileExists(dir / "-colour \xe9.ans"));
  EXPECT_TRUE(readFile(dir / "plain file.txt").starts_with("@CLS@"));
}

}  // namespace
}  // namespace gagwit
