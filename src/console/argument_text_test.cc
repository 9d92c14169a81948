/*
 * Checks how arguments are joined into a tail and how a tail is reduced to a name, mostly at the
 * edges: empty input, inner and trailing spaces, and the bytes that cut.
 */
#include "console/argument_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gagwit {
namespace {

using namespace std::string_literals;

TEST(ArgumentTextTest, CommandTailJoinsArgumentsWithOneSpace) {
  std::vector<const char*> none;
  std::vector<const char*> one{"my.cfg"};
  std::vector<const char*> several{"a", "", " b ", "c"};
  EXPECT_EQ(commandTail(none), "");
  EXPECT_EQ(commandTail(one), "my.cfg");
  // The empty argument still gets its separators, so one space on each side of it and the one that
  // opens " b " make three.
  EXPECT_EQ(commandTail(several), "a   b  c");
}

TEST(ArgumentTextTest, Reduction) {
  struct Case {
    const char* comment;
    // A std::string, not a char pointer, so that the case with a NUL inside keeps its full length.
    std::string tail;
    std::string expected;
  } cases[] = {
      {"upper-cased", "my.cfg", "MY.CFG"},
      {"leading spaces dropped, trailing kept", "   a b  ", "A B  "},
      {"only spaces", "    ", ""},
      {"empty", "", ""},
      {"tab is not skipped", "\tx", "\tX"},
      {"cut at CR", "ab\rcd", "AB"},
      {"cut at NUL", "ab\0cd"s, "AB"},
      {"CR first", "\rabc", ""},
      {"only a to z change", "z\xe9{}`@/_-az", "Z\xe9{}`@/_-AZ"},
      {"path", " examples/gagwit.cfg", "EXAMPLES/GAGWIT.CFG"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.comment);
    EXPECT_EQ(argumentText(test.tail), test.expected);
  }
}

}  // namespace
}  // namespace gagwit
