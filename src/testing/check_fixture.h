#ifndef GAGWIT_TESTING_CHECK_FIXTURE_H_
#define GAGWIT_TESTING_CHECK_FIXTURE_H_

// For tests: runs of the built gagwit-check in a fresh folder, each held to writing nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/fixtures.h"
#include "testing/test_process.h"

namespace gagwit::testing {

class CheckFixture : public ::testing::Test {
 protected:
  void writeConfig(const std::vector<std::string>& lines) {
    writeFile(dir / "gagwit.cfg", crlf(lines));
  }

  // Runs the check, and checks that it left the folder as it was and said nothing on standard
  // error.
  RunResult check(const std::vector<std::string>& arguments = {"gagwit.cfg"}) {
    std::vector<std::string> before = listFolder(dir.path());
    RunResult result = runCheckBinary(dir.path(), arguments);
    EXPECT_EQ(listFolder(dir.path()), before);
    EXPECT_EQ(result.err, "");
    return result;
  }

  TempDir dir;
};

}  // namespace gagwit::testing

#endif  // GAGWIT_TESTING_CHECK_FIXTURE_H_
