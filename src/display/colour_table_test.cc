/*
 * Tests the colour table's exact lookup and its suggestions for names that miss. colourCodeFor()
 * must match byte for byte, while coloursNear() ignores case and spaces and then goes by edit
 * distance and by one name holding the other.
 */
#include "display/colour_table.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace gagwit {
namespace {

TEST(ColourTableTest, EveryNameHasItsSequence) {
  struct Case {
    const char* name;
    const char* code;
  } cases[] = {
      {"BRIGHT RED", "\x1b[1;31;40m"},   {"BRIGHT GREEN", "\x1b[1;32;40m"},
      {"YELLOW", "\x1b[1;33;40m"},       {"BRIGHT BLUE", "\x1b[1;34;40m"},
      {"MAGENTA", "\x1b[1;35;40m"},      {"BRIGHT CYAN", "\x1b[1;36;40m"},
      {"BRIGHT WHITE", "\x1b[1;37;40m"}, {"BRIGHT GREY", "\x1b[1;30;40m"},
      {"RED", "\x1b[0;31;40m"},          {"GREEN", "\x1b[0;32;40m"},
      {"BROWN", "\x1b[0;33;40m"},        {"BLUE", "\x1b[0;34;40m"},
      {"PURPLE", "\x1b[0;35;40m"},       {"CYAN", "\x1b[0;36;40m"},
      {"GREY", "\x1b[0;37;40m"},
  };
  // The cases repeat the table by hand, so a colour added there is not covered until it is added
  // here.
  for (const Case& test : cases) EXPECT_EQ(colourCodeFor(test.name), test.code) << test.name;
}

TEST(ColourTableTest, OtherNamesGiveNoSequence) {
  for (const char* name : {"", "GRAY", "BLACK", "WHITE", "BRIGHT MAGENTA", "BRIGHT PURPLE", "grey",
                           "GREY ", " GREY", "BRIGHT  RED", "BRIGHT", "REDDISH", "RE"}) {
    // The quotes make leading and trailing spaces visible in a failure.
    EXPECT_EQ(colourCodeFor(name), "") << '"' << name << '"';
  }
  EXPECT_EQ(kResetCode, "\x1b[0m");
}

TEST(ColourTableTest, NamesNearATypo) {
  using Names = std::vector<std::string_view>;
  EXPECT_EQ(coloursNear("YELOW"), Names{"YELLOW"});
  EXPECT_EQ(coloursNear("GREY "), Names{"GREY"});  // spaces and case are ignored: this one only
  EXPECT_EQ(coloursNear("brightwhite"), Names{"BRIGHT WHITE"});
  // One edit, A to E, once the space is dropped.
  EXPECT_EQ(coloursNear("BRIGHT GRAY"), Names{"BRIGHT GREY"});
  EXPECT_EQ(coloursNear("BLU"), (Names{"BRIGHT BLUE", "BLUE"}));  // BRIGHT BLUE holds it
  // An empty name is three edits from RED, one too many, and the holding rule leaves empty names
  // out.
  EXPECT_EQ(coloursNear(""), Names{});
  // Names that hold the name given, or that it holds, up to three, in the table's order.
  EXPECT_EQ(coloursNear("WHITE"), Names{"BRIGHT WHITE"});
  // Six edits away from YELLOW, but holds it.
  EXPECT_EQ(coloursNear("bright yellow"), Names{"YELLOW"});
  EXPECT_EQ(coloursNear("DARK GREY"), Names{"GREY"});
  EXPECT_EQ(coloursNear("BRIGHT"),
            (Names{"BRIGHT RED", "BRIGHT GREEN", "BRIGHT BLUE"}));  // the first three
  EXPECT_EQ(coloursNear("ORANGE"), Names{});
}

}  // namespace
}  // namespace gagwit
