#ifndef GAGWIT_TESTING_CHECK_FIXTURE_H_
#define GAGWIT_TESTING_CHECK_FIXTURE_H_

// For tests: runs of the built gagwit-check in a fresh folder, each held to writing nothing.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "check/warning_names.h"
#include "testing/fixtures.h"
#include "testing/test_process.h"

namespace gagwit::testing {

class CheckFixture : public ::testing::Test {
 protected:
  void writeConfig(const std::vector<std::string>& lines) {
    writeFile(dir / "gagwit.cfg", crlf(lines));
  }

  // Runs the check, and checks that it left the folder as it was, said nothing on standard
  // error and named every warning it gave.
  RunResult check(const std::vector<std::string>& arguments = {"gagwit.cfg"}) {
    std::vector<std::string> before = listFolder(dir.path());
    RunResult result = runCheckBinary(dir.path(), arguments);
    EXPECT_EQ(listFolder(dir.path()), before);
    EXPECT_EQ(result.err, "");
    expectNamedWarnings(result.out);
    return result;
  }

  // Each line of `report` that is a warning ends with the name of a kind of warning, in brackets.
  static void expectNamedWarnings(const std::string& report) {
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
      if (!line.starts_with("Warning: ")) continue;
      std::size_t open = line.rfind(" [");
      bool named = open != std::string::npos && line.ends_with("]") &&
                   warningNamed(line.substr(open + 2, line.size() - open - 3)).has_value();
      EXPECT_TRUE(named) << line;
    }
  }

  TempDir dir;
};

}  // namespace gagwit::testing

#endif  // GAGWIT_TESTING_CHECK_FIXTURE_H_
