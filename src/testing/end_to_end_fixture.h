#ifndef GAGWIT_TESTING_END_TO_END_FIXTURE_H_
#define GAGWIT_TESTING_END_TO_END_FIXTURE_H_

// For tests: runs of the built gagwit in a fresh folder, with the files a run reads and writes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/bulletin.h"
#include "testing/fixtures.h"
#include "testing/test_process.h"

namespace gagwit::testing {

// What every run of gagwit writes to standard output first.
inline const std::string kBanner =
    "Gagwit Version 2.0 by Zelvane\nZelvane's Joke of the Day\n"
    "(C) 2026 The Gagwit developers. Free to use, copy and share.\n";

class EndToEndFixture : public ::testing::Test {
 protected:
  // Writes a configuration of title "Joke", white on yellow, naming the three other files.
  void writeConfig(const std::string& data = "jokes.dat", const std::string& colour = "joke.ans",
                   const std::string& plain = "joke.txt") {
    writeFile(dir / "gagwit.cfg",
              crlf({"Joke", data, "bright white", "yellow", colour, plain}) + "ignored\r\n");
  }

  void writeEarlierBulletins() {
    writeFile(dir / "joke.txt", kEarlierPlain);
    writeFile(dir / "joke.ans", kEarlierColour);
  }

  void expectEarlierBulletinsKept() {
    EXPECT_EQ(readFile(dir / "joke.txt"), kEarlierPlain);
    EXPECT_EQ(readFile(dir / "joke.ans"), kEarlierColour);
  }

  RunResult run(const std::vector<std::string>& arguments = {"gagwit.cfg"},
                Output output = Output::kCaptured) {
    return runBinary(dir.path(), arguments, output);
  }

  TempDir dir;
};

}  // namespace gagwit::testing

#endif  // GAGWIT_TESTING_END_TO_END_FIXTURE_H_
