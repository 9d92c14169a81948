/*
 * Tests parseOptions() and the lookups of ParsedOptions with one flag and one option that takes a
 * value. parsed() puts a result into one line of text, so that each case compares options, rest
 * and missing value at once. The exact-word cases pin that an unknown word ends the options
 * instead of being an error.
 */
#include "console/program_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gagwit {
namespace {

constexpr KnownOption kKnown[] = {{"--flag"}, {"--value", true}};

// The options found in `arguments`, as "name=value" words, then "|" and the rest.
std::string parsed(std::vector<const char*> arguments) {
  // The result views `arguments`, which lives until the text is built.
  ParsedOptions options = parseOptions(arguments, kKnown);
  std::string text;
  for (const GivenOption& option : options.given) {
    // A flag has an empty value and so prints as "--flag=".
    text.append(option.name).append("=").append(option.value).append(" ");
  }
  text.append("|");
  for (const char* word : options.rest) text.append(" ").append(word);
  if (!options.missingValue.empty())
    text.append(" (missing ").append(options.missingValue).append(")");
  return text;
}

TEST(ProgramOptionsTest, OptionsStandOnlyBeforeTheName) {
  struct Case {
    std::vector<const char*> arguments;
    std::string expected;
  } cases[] = {
      {{}, "|"},
      {{"my.cfg"}, "| my.cfg"},
      {{"--flag", "my.cfg"}, "--flag= | my.cfg"},
      {{"my.cfg", "--flag"}, "| my.cfg --flag"},
      {{"--value", "7", "--flag", "a", "b"}, "--value=7 --flag= | a b"},
      {{"--value", "--flag"}, "--value=--flag |"},
      {{"--value"}, "| (missing --value)"},
      {{"--", "--flag"}, "| --flag"},
      {{"--flag", "--", "--", "x"}, "--flag= | -- x"},
      {{"--"}, "|"},
      // Only the exact words: no case folding, no abbreviation, no "=" form.
      {{"--FLAG"}, "| --FLAG"},
      {{"--fla"}, "| --fla"},
      {{"--value=7"}, "| --value=7"},
      {{"-f"}, "| -f"},
      {{" --flag"}, "|  --flag"},
  };
  for (const Case& test : cases) EXPECT_EQ(parsed(test.arguments), test.expected);
}

TEST(ProgramOptionsTest, TheLastValueGivenCounts) {
  // Named rather than passed as a temporary, because the options read below view this vector's
  // elements.
  std::vector<const char*> arguments{"--value", "1", "--value", "2", "x"};
  ParsedOptions options = parseOptions(arguments, kKnown);
  EXPECT_TRUE(options.has("--value"));
  EXPECT_FALSE(options.has("--flag"));
  EXPECT_EQ(options.valueOf("--value"), "2");
  // "--flag" is listed first but was not given, so the one that was given is returned.
  EXPECT_EQ(options.firstOf({"--flag", "--value"}), "--value");
  EXPECT_EQ(options.firstOf({"--flag"}), "");
}

}  // namespace
}  // namespace gagwit
