/*
 * Pins down cleanLine from both sides of its flag: a table of lines cleaned with the codes
 * dropped, then one line cleaned with them kept. Both tests check the text left and the counters,
 * so a byte that vanishes uncounted fails too.
 */
#include "text/line_cleanup.h"

#include <gtest/gtest.h>

#include <string>

namespace gagwit {
namespace {

TEST(LineCleanupTest, ControlBytesAreDoneOrDropped) {
  struct Case {
    const char* what;
    std::string line;
    std::string clean;
    // Filled in the order of LineCleanup's fields, those left out being 0. For "a\b\bb" it is {1,
    // 1, 0}: two backspaces but one character before them, so one overstrike and one dropped
    // control.
    LineCleanup counted;
  } cases[] = {
      {"nothing to do", "plain\ttext \x1b[1;33mcolour", "plain\ttext \x1b[1;33mcolour", {}},
      {"bold by overstrike", "b\bbo\bol\bld\bd", "bold", {4, 0, 0}},
      {"underline by overstrike", "_\bu_\bp", "up", {2, 0, 0}},
      {"underline after the character", "u\b_p\b_", "up", {2, 0, 0}},
      {"another pair shows the second", "a\b'", "'", {1, 0, 0}},
      {"a run of backspaces strikes as many", "abc\b\b\b___", "abc", {3, 0, 0}},
      {"more backspaces than characters before", "a\b\bb", "b", {1, 1, 0}},
      {"a backspace at the start", "\bx", "x", {0, 1, 0}},
      {"a backspace at the end", "x\b", "x", {0, 1, 0}},
      {"a backspace before a control byte", "x\b\x07y", "xy", {0, 2, 0}},
      {"a bell, NUL, form feed and DEL",
       std::string("a\x07"
                   "b\0c\x0c"
                   "d\x7f",
                   8),
       "abcd",
       {0, 4, 0}},
      {"a Ctrl-A code", "\x01hred\x01n plain", "red plain", {0, 0, 2}},
      {"a Ctrl-A at the end is no code", "x\x01", "x", {0, 1, 0}},
      {"a Ctrl-A before a control byte is no code", std::string("x\x01\0y", 4), "xy", {0, 2, 0}},
      {"a Ctrl-A takes a Ctrl-A after it, not the byte after that", "A\x01\x01Z", "AZ", {0, 0, 1}},
      {"WWIV's colour and macro",
       "a\x03"
       "5b\x0f"
       "xNc",
       "abc",
       {0, 0, 0, 2}},
      {"a Ctrl-C or Ctrl-O at the end or before a control byte is no code",
       "x\x03\x07y\x0f"
       "a",
       "xya",
       {0, 3, 0}},
      {"ESC and tab stay", "\x1b[0m\t", "\x1b[0m\t", {}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    std::string line = test.line;
    // Fresh for each case, because cleanLine adds to the counts it is given.
    LineCleanup cleanup;
    // Comparing the texts works only with codes dropped: when they are kept, a line holding
    // nothing but whole codes comes back unchanged, yet cleanLine returns true.
    EXPECT_EQ(cleanLine(line, cleanup, false), test.line != test.clean);
    EXPECT_EQ(line, test.clean);
    EXPECT_EQ(cleanup.overstrikes, test.counted.overstrikes);
    EXPECT_EQ(cleanup.controls, test.counted.controls);
    EXPECT_EQ(cleanup.ctrlACodes, test.counted.ctrlACodes);
    EXPECT_EQ(cleanup.wwivCodes, test.counted.wwivCodes);
  }
}

TEST(LineCleanupTest, CodesOfControlBytesAreKeptWhenAsked) {
  // The length is given because the line ends in a NUL, and the literal is split before the 5,
  // which the hex escape would otherwise take in.
  std::string line = std::string(
      "\x01hred\x01n \x03"
      "5plain\x0fxN\x07\x01\0",
      21);
  LineCleanup cleanup;
  cleanLine(line, cleanup, true);
  EXPECT_EQ(line,
            "\x01hred\x01n \x03"
            "5plain\x0fxN");
  // Codes that stay in the line are not counted.
  EXPECT_EQ(cleanup.ctrlACodes, 0u);
  EXPECT_EQ(cleanup.wwivCodes, 0u);
  EXPECT_EQ(cleanup.controls, 3u);  // the bell, and the Ctrl-A and NUL that make no code
}

}  // namespace
}  // namespace gagwit
