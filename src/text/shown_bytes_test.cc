/*
 * Compares shownBytes with a table of exact results, for control bytes, TAB and bytes above 0x7F.
 */
#include "text/shown_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace gagwit {
namespace {

TEST(ShownBytesTest, ControlBytesBecomeCaretLettersAndOthersStay) {
  struct Case {
    // A std::string can hold a NUL: 3 + 1 + 4 bytes make the 8 given below, where a bare literal
    // would stop after 3.
    std::string bytes;
    std::string shown;
  } cases[] = {
      {"plain name.txt", "plain name.txt"},
      {"tab\there", "tab\there"},
      {"\x1b[2J", "^[[2J"},
      {std::string("nul\0byte", 8), "nul^@byte"},
      {"\x07\x0a\x0d\x1f\x7f", "^G^J^M^_^?"},
      {"caf\xc3\xa9 \x80\xff", "caf\xc3\xa9 \x80\xff"},  // bytes above 0x7F stay
  };
  // EXPECT_EQ lets the later cases run after a failure, and the text printed tells which one
  // failed.
  for (const Case& test : cases) EXPECT_EQ(shownBytes(test.bytes), test.shown) << test.shown;
}

}  // namespace
}  // namespace gagwit
