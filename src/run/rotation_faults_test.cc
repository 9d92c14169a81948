// gagwit --no-repeat in this process, with each call to the system failing in turn: a failure
// at any point shows at worst the last joke once more, and never leaves a joke out of its cycle.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "jokes/rotation.h"
#include "os/system_wrapper.h"
#include "run/run_driver.h"
#include "testing/faulty_system.h"
#include "testing/fixtures.h"
#include "testing/string_screen.h"
#include "testing/test_process.h"

namespace gagwit {
namespace {

using testing::FaultySystem;
using testing::readFile;
using testing::SystemCall;
using testing::TempDir;
using testing::writeFile;

class RotationFaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string jokes = "***\r\n";
    for (int i = 1; i <= 5; ++i) jokes += "joke " + std::to_string(i) + "\r\n***\r\n";
    writeFile(dir / "jokes.dat", jokes);
    writeFile(dir / "gagwit.cfg",
              testing::configFor(dir / "jokes.dat", dir / "joke.ans", dir / "joke.txt"));
  }

  int run(System& system) {
    std::ostringstream out;
    std::ostringstream err;
    testing::StringScreen screens(out, err);
    RunOptions options;
    options.noRepeat = true;
    return runGagwit(
        dir / "gagwit.cfg", screens.screen, [](std::uint64_t) { return 1; }, system, options);
  }

  // The joke the plain display file shows.
  // Fails every call of a run in turn, checking what each run left.
  void expectNoJokeLeftOut();

  int shownJoke() {
    std::string plain = readFile(dir / "joke.txt");
    std::size_t at = plain.find("\r\njoke ");
    return at == std::string::npos ? 0 : std::stoi(plain.substr(at + 7));
  }

  RotationState rotation() {
    RotationState state;
    EXPECT_EQ(parseRotation(readFile(dir / "joke.txt.rotation"), state), RotationText::kState);
    return state;
  }

  TempDir dir;
};

// With the colour file written in place too (it has a second name, and its earlier content is
// kept to put back), and with a colour file that is a device, written for good: the rotation
// moves on only with the pair, after it, and is put back with it.
TEST_F(RotationFaultsTest, NoFailureLeavesAJokeOutOfItsCycle) {
  enum { kReplaced, kInPlace, kDevice };
  for (int colourFile : {kReplaced, kInPlace, kDevice}) {
    SCOPED_TRACE(colourFile == kReplaced  ? "both files replaced"
                 : colourFile == kInPlace ? "the colour file written in place"
                                          : "the colour file a device");
    bool inPlace = colourFile == kInPlace;
    TempDir elsewhere;
    if (colourFile == kDevice) {
      writeFile(dir / "gagwit.cfg",
                testing::configFor(dir / "jokes.dat", testing::deviceName(), dir / "joke.txt"));
    }
    if (inPlace) {
      writeFile(dir / "joke.ans", "an earlier bulletin\r\n");
      std::error_code error;
      std::filesystem::create_hard_link(dir / "joke.ans", elsewhere / "joke.ans", error);
      if (error || std::filesystem::hard_link_count(dir / "joke.ans") != 2) continue;
    }
    expectNoJokeLeftOut();
    if (inPlace) {
      EXPECT_EQ(readFile(elsewhere / "joke.ans"), readFile(dir / "joke.ans"));
    }
    std::filesystem::remove(dir / "joke.ans");
    std::filesystem::remove(dir / "joke.txt.rotation");
  }
}

void RotationFaultsTest::expectNoJokeLeftOut() {
  FaultySystem clean;
  ASSERT_EQ(run(clean), 0);
  const RotationState before = rotation();
  const std::string plain = readFile(dir / "joke.txt");
  const std::string colour = readFile(dir / "joke.ans");
  const std::string state = readFile(dir / "joke.txt.rotation");
  const int next = static_cast<int>(JokeOrder(before.jokes, before.key).jokeAt(before.shown + 1));
  const std::size_t mostCalls = 2 * clean.calls().size() + 50;
  int failed = 0;   // runs that failed
  int movedOn = 0;  // runs that moved the rotation on
  for (int nth = 1;; ++nth) {
    ASSERT_LE(static_cast<std::size_t>(nth), mostCalls) << "a run that never ends its calls";
    // Spare files a failed removal left: in this one process no later run would clear them.
    for (const std::string& name : testing::listFolder(dir.path())) {
      if (name.ends_with(".gagwit-new") || name.ends_with(".gagwit-old")) {
        std::filesystem::remove(dir / name);
      }
    }
    writeFile(dir / "joke.txt", plain);
    writeFile(dir / "joke.ans", colour);
    writeFile(dir / "joke.txt.rotation", state);
    FaultySystem system;
    system.failCall(SystemCall::kAny, nth, EIO);
    int status = run(system);
    SCOPED_TRACE("call " + std::to_string(nth) + " failing, status " + std::to_string(status));
    RotationState after = rotation();
    // The rotation moved on by one joke, or not at all; and only once the pair shows that joke.
    if (after == before) {
      EXPECT_TRUE(shownJoke() == static_cast<int>(before.last) || shownJoke() == next);
    } else {
      EXPECT_EQ(after.shown, before.shown + 1);
      EXPECT_EQ(after.key, before.key);
      EXPECT_EQ(shownJoke(), next) << "the rotation is ahead of the display files";
      EXPECT_EQ(status, 0);
    }
    // A failed run leaves the earlier pair and rotation as they were, whichever file failed.
    if (status != 0) {
      EXPECT_EQ(readFile(dir / "joke.txt"), plain);
      EXPECT_EQ(readFile(dir / "joke.ans"), colour);
      EXPECT_EQ(after, before);
    }
    if (!system.hit()) break;
    failed += status != 0;
    movedOn += after != before;
  }
  EXPECT_GE(failed, 10);
  EXPECT_GE(movedOn, 1);
}

// A random source that gives the same bytes on every run of the test: keys drawn through the
// seam, so that a test of how they spread cannot fail by chance.
class FixedRandomSystem : public SystemWrapper {
 public:
  FixedRandomSystem() : SystemWrapper(realSystem()) {}
  Error randomBytes(void* buffer, std::size_t size) override {
    auto* bytes = static_cast<unsigned char*>(buffer);
    for (std::size_t i = 0; i < size; ++i) {
      state_ = state_ * 6364136223846793005 + 1442695040888963407;
      bytes[i] = static_cast<unsigned char>(state_ >> 56);
    }
    return 0;
  }

 private:
  std::uint64_t state_ = 20261224;
};

// Each run here begins a cycle (its rotation is removed first): the first jokes of the cycles
// fall on every joke about as often.
TEST_F(RotationFaultsTest, TheFirstJokesOfCyclesAreSpreadEvenly) {
  FixedRandomSystem system;
  constexpr int kCycles = 1000;
  std::vector<int> firsts(6);
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    std::filesystem::remove(dir / "joke.txt.rotation");
    ASSERT_EQ(run(system), 0);
    ++firsts.at(static_cast<std::size_t>(shownJoke()));
  }
  double expected = kCycles / 5.0;
  double chiSquared = 0;
  for (int joke = 1; joke <= 5; ++joke) {
    chiSquared += (firsts[joke] - expected) * (firsts[joke] - expected) / expected;
  }
  EXPECT_EQ(firsts[0], 0);
  EXPECT_LT(chiSquared, 18.47);  // 4 degrees of freedom, p = 0.001
}

}  // namespace
}  // namespace gagwit
