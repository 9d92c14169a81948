#ifndef GAGWIT_TESTING_OTHER_USERS_H_
#define GAGWIT_TESTING_OTHER_USERS_H_

// For tests that run the programs as other users.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "testing/test_process.h"

namespace gagwit::testing {

// Whether this is a CI run, where every test must run: a skip there would hide that it never ran.
inline bool inCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string(ci) == "true";
}

}  // namespace gagwit::testing

// Skips the test where this process cannot run programs as other users (it needs root), and
// fails it instead in CI. For a fixture's SetUp or a test's body.
#define GAGWIT_REQUIRE_OTHER_USERS()                                             \
  do {                                                                           \
    if (!::gagwit::testing::canRunAsOthers()) {                                  \
      if (::gagwit::testing::inCi()) FAIL() << "cannot run as other users here"; \
      GTEST_SKIP() << "running as other users needs root";                       \
    }                                                                            \
  } while (false)

#endif  // GAGWIT_TESTING_OTHER_USERS_H_
