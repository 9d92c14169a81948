#ifndef GAGWIT_TESTING_FAULTY_RUN_H_
#define GAGWIT_TESTING_FAULTY_RUN_H_

// For tests: a whole run in the test's own process, through a system the test hands it, in a
// fresh folder holding a configuration, a collection of one long joke and an earlier pair.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "run/run_driver.h"
#include "testing/bulletin.h"
#include "testing/faulty_system.h"
#include "testing/fixtures.h"
#include "testing/string_screen.h"
#include "testing/test_process.h"

namespace gagwit::testing {

// The folder's entries when a run has changed nothing, and when it has written the new pair.
inline const std::vector<std::string> kUntouched = {"gagwit.cfg", "joke.ans", "joke.txt",
                                                    "jokes.dat"};

class RunFaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A joke long enough to take several writes.
    jokes = "***\r\n";
    for (int i = 0; i < 4000; ++i) {
      joke.joke.push_back("A long joke, line " + std::to_string(i));
      jokes += joke.joke.back() + "\r\n";
    }
    jokes += "***\r\n";
    writeFile(dir / "jokes.dat", jokes);
    config = "Joke\r\n" + (dir / "jokes.dat") + "\r\ngrey\r\ngrey\r\n" + (dir / "joke.ans") +
             "\r\n" + (dir / "joke.txt") + "\r\n";
    writeFile(dir / "gagwit.cfg", config);
    writeEarlierPair();
  }

  void writeEarlierPair() {
    writeFile(dir / "joke.txt", kEarlierPlain);
    writeFile(dir / "joke.ans", kEarlierColour);
  }

  int run(System& system) {
    out.str("");
    err.str("");
    StringScreen screens(out, err);
    return runGagwit(
        dir / "gagwit.cfg", screens.screen, [](std::uint64_t) { return 1; }, system);
  }

  // What is wrong with what a run that met the faults of `system` left, or "" when nothing is:
  // it should leave the whole new pair and status 0, or a message, status 1 and the earlier pair
  // untouched (when `bothEarlier`; otherwise each file the earlier one or the whole new one, and
  // spare files may stay); no temporary unless its removal failed, and the inputs as they were.
  std::string wrongEnd(const FaultySystem& system, int status, bool bothEarlier = true) {
    if (system.exhausted()) return "a run that never ends its calls";
    // Only a file whose removal or undoing failed may stay; a later run clears it.
    bool mayLeave = system.hitOne(SystemCall::kUnlink) || !bothEarlier;
    for (const std::string& name : listFolder(dir.path())) {
      if (mayLeave && name.find(".gagwit-") != std::string::npos) {
        std::filesystem::remove(dir / name);
      }
    }
    std::vector<std::string> left = listFolder(dir.path());
    if (left != kUntouched) return "left " + joined(left);
    if (readFile(dir / "gagwit.cfg") != config) return "the configuration changed";
    if (readFile(dir / "jokes.dat") != jokes) return "the joke data file changed";
    std::string plain = readFile(dir / "joke.txt");
    std::string colour = readFile(dir / "joke.ans");
    if (status == 0) {
      if (!err.str().empty()) return "status 0 with the message " + err.str();
      if (plain != joke.plain() || colour != joke.colour()) return "status 0 without the new pair";
      return "";
    }
    if (status != 1) return "status " + std::to_string(status);
    if (!err.str().ends_with("\n")) return "no whole message: " + err.str();
    bool plainKept = plain == kEarlierPlain || (!bothEarlier && plain == joke.plain());
    bool colourKept = colour == kEarlierColour || (!bothEarlier && colour == joke.colour());
    if (!plainKept || !colourKept) return "a failed run changed the pair: " + err.str();
    return "";
  }

  void expectCleanEnd(const FaultySystem& system, int status, bool bothEarlier = true) {
    EXPECT_EQ(wrongEnd(system, status, bothEarlier), "");
  }

  static std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : " ") + name;
    return text;
  }

  TempDir dir;
  std::string config;
  std::string jokes;
  Bulletin joke{"Joke", {}, "\x1b[0;37;40m", "\x1b[0;37;40m"};  // what a run writes
  std::ostringstream out;
  std::ostringstream err;
};

// A failure message naming `name` as the 80-column console shows it: the name goes on a line of
// its own where it does not fit after the message (a long temporary folder).
inline std::string shown(const std::string& message, const std::string& name) {
  return message + (message.size() + name.size() > 80 ? "\n" : "") + name + "\n";
}

}  // namespace gagwit::testing

#endif  // GAGWIT_TESTING_FAULTY_RUN_H_
