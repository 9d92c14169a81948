#include "jokes/collection_survey.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gagwit {
namespace {

CollectionSurvey surveyOf(const std::vector<std::string>& lines) {
  CollectionSurvey survey;
  for (const std::string& line : lines) {
    if (line == "<long>") {
      survey.addLongLine();
    } else {
      survey.addLine(line);
    }
  }
  return survey;
}

TEST(CollectionSurveyTest, TabsTakeTheColumnsUpToTheNextMultipleOfEight) {
  EXPECT_EQ(screenColumns(""), 0u);
  EXPECT_EQ(screenColumns("\t"), 8u);
  EXPECT_EQ(screenColumns("ab\tc"), 9u);
  EXPECT_EQ(screenColumns("abcdefgh\t"), 16u);
  EXPECT_EQ(screenColumns(std::string(79, 'x')), 79u);
}

TEST(CollectionSurveyTest, WhatARunWouldNotShow) {
  CollectionSurvey survey =
      surveyOf({"  ", "head", "***", "****", " *** ", "%", "***", "a line with an\nLF and a\ttab",
                std::string(72, 'w') + "\tx", "***", "", "tail", "more"});
  EXPECT_EQ(survey.separators(), 3u);
  EXPECT_EQ(survey.textBefore(), 1u);  // blank lines are no text
  EXPECT_EQ(survey.textAfter(), 2u);
  EXPECT_EQ(survey.nearSeparators().count, 2u);
  EXPECT_EQ(survey.nearSeparators().first, (std::vector<std::uint64_t>{4, 5}));
  EXPECT_EQ(survey.percentLines().first, std::vector<std::uint64_t>{6});
  EXPECT_EQ(survey.lfLines().first, std::vector<std::uint64_t>{8});
  EXPECT_EQ(survey.wideJokes().first, std::vector<std::uint64_t>{2});  // 81 columns
  EXPECT_EQ(survey.tallJokes().count, 0u);
  EXPECT_EQ(survey.longLine(), 0u);
}

TEST(CollectionSurveyTest, TallJokesAndTheJokesBeyondALineTooLong) {
  std::vector<std::string> lines = {"***"};
  for (int joke = 0; joke < 7; ++joke) {
    lines.insert(lines.end(), 13, "line");  // one too many for a screen
    lines.push_back("***");
  }
  lines.push_back("<long>");
  lines.insert(lines.end(), {"***", "x", "***"});
  CollectionSurvey survey = surveyOf(lines);
  EXPECT_EQ(survey.tallJokes().count, 7u);
  EXPECT_EQ(survey.tallJokes().first, (std::vector<std::uint64_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(survey.longLine(), 1u + 7 * 14 + 1);
  EXPECT_EQ(survey.separators(), 10u);
  EXPECT_EQ(survey.reachableSeparators(), 8u);
  EXPECT_EQ(survey.wideJokes().first, std::vector<std::uint64_t>{8});
}

}  // namespace
}  // namespace gagwit
