#include "base/error_text.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace gagwit {
namespace {

// Every reason is told in words: the program's own, the C library's for the errno values it
// lists and for those it does not.
TEST(ErrorTextTest, EveryReasonIsToldInWords) {
  EXPECT_EQ(errorText(ENOENT), "No such file or directory");
  EXPECT_EQ(errorText(kAnotherRun), "another run is writing it");
  EXPECT_EQ(errorText(ENXIO), "No such device or address");
  EXPECT_EQ(errorText(EMLINK), "Too many links");
}

}  // namespace
}  // namespace gagwit
