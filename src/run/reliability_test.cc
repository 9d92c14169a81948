// Runs of the built binary: many at once with a reader, and on hostile input.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "testing/fixtures.h"
#include "testing/test_process.h"

namespace gagwit {
namespace {

using testing::configFor;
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

// Whether both display files in `dir` now hold a whole bulletin each.
bool wholeBulletins(const TempDir& dir) {
  std::string plain = readFile(dir / "joke.txt");
  std::string colour = readFile(dir / "joke.ans");
  return plain.starts_with("@CLS@\r\n") && plain.ends_with("@MORE@\r\n") &&
         colour.starts_with("@CLS@\r\n") && colour.ends_with("@MORE@\r\n\x1b[0m\r\n");
}

// Every reader sees a whole bulletin, and nothing is left behind. On POSIX every run succeeds; on
// Windows, where a reader keeps a file from being replaced while it reads, a run may fail, saying
// so, once the readers have kept it waiting too long, but not every run does.
TEST(ReliabilityTest, ReadersSeeWholeFilesWhileManyRunsReplaceThem) {
  TempDir dir;
  TempDir errors;
  std::string jokes = "***\r\n";
  for (int i = 0; i < 200; ++i) {
    for (int line = 0; line < 50; ++line)
      jokes += "Joke " + std::to_string(i) + ", line " + std::to_string(line) + "\r\n";
    jokes += "***\r\n";
  }
  writeFile(dir / "jokes.dat", jokes);
  writeFile(dir / "gagwit.cfg", configFor("jokes.dat", "joke.ans", "joke.txt"));
  ASSERT_EQ(testing::runBinary(dir.path(), {"gagwit.cfg"}).status, 0);
  const std::string held = ": another program holds the file open\n";
  const std::set<std::string> heldMessages = {
      "Cannot write Display file! - joke.txt" + held,
      "Cannot write Display file! - joke.ans" + held,
  };

  int succeeded = 0;
  testing::BackgroundLoop reader([&] { return wholeBulletins(dir); });
  for (int round = 0; round < 3; ++round) {
    std::vector<int> runs;
    for (int i = 0; i < 16; ++i) {
      std::string errPath = errors / std::to_string(i);
      runs.push_back(testing::startBinary(dir.path(), {"gagwit.cfg"}, errPath));
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
      int status = testing::waitForExit(runs[i]);
      std::string err = readFile(errors / std::to_string(i));
      succeeded += status == 0;
      if (status == 0 && err.empty()) continue;
      EXPECT_TRUE(testing::readersHoldOffReplacement() && status == 1 && heldMessages.contains(err))
          << "status " << status << ": " << err;
    }
  }
  EXPECT_EQ(reader.stop(), 0) << "reads that saw a torn display file";
  EXPECT_GE(succeeded, 1);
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
    int status;                         // 0, 1, or -1 for either
    std::string err;                    // checked when not empty
    std::string shown;                  // in the plain file, when not empty
  } cases[] = {
      {"binary noise", [] { return noise(4 << 20); }, -1, "", ""},
      {"NUL bytes only", [] { return std::string(1 << 20, '\0'); }, 1, noJokes, ""},
      {"100 MB without a CR", [] { return std::string(100 << 20, 'n'); }, 1, noJokes, ""},
      {"a line of 32766 bytes", [&] { return "***\r\n" + line32766 + "\r\n***\r\n"; }, 0, "",
       line32766},
      {"a line of 32767 bytes", [&] { return "***\r\n" + line32766 + "x\r\n***\r\n"; }, 1, noJokes,
       ""},
      {"a line of 32768 bytes", [&] { return "***\r\n" + line32766 + "xx\r\n***\r\n"; }, 1, noJokes,
       ""},
      {"a line too long ends the count",
       [&] { return "***\r\nA\r\n***\r\n" + line32766 + "x\r\n***\r\nB\r\n***\r\n"; }, 0, "",
       "\r\nA\r\n"},
      {"a million separators", [] { return manySeparators(1'000'000); }, 0, "", ""},
      {"Ctrl-Z first", [] { return "\x1a***\r\nA\r\n***\r\n"; }, 1, noJokes, ""},
  };
  TempDir dir;
  writeFile(dir / "gagwit.cfg", configFor("jokes.dat", "joke.ans", "joke.txt"));
  for (const Case& test : cases) {
    SCOPED_TRACE(test.comment);
    writeFile(dir / "jokes.dat", test.data());
    RunResult result = testing::runBinaryMeasured(dir.path(), {"gagwit.cfg"});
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
  RunResult result = testing::runBinary(dir.path(), {"-my", "jokes.cfg"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(fileExists(dir / "-colour \xe9.ans"));
  EXPECT_TRUE(readFile(dir / "plain file.txt").starts_with("@CLS@"));
}

}  // namespace
}  // namespace gagwit
