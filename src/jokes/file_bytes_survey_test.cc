#include "jokes/file_bytes_survey.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gagwit {
namespace {

using Numbers = std::vector<std::uint64_t>;

// The survey of `bytes`, handed over in pieces of `chunk` bytes.
FileBytesSurvey surveyOf(std::string_view bytes, std::size_t chunk) {
  FileBytesSurvey survey;
  for (std::size_t at = 0; at < bytes.size(); at += chunk) survey.add(bytes.substr(at, chunk));
  survey.finish();
  return survey;
}

TEST(FileBytesSurveyTest, WhatTheLinesOfARunHide) {
  using namespace std::string_literals;
  struct Case {
    const char* comment;
    std::string bytes;
    Numbers lfSeparators;
    Numbers percentLines;
    bool textAfterCtrlZ;
    std::uint64_t separatorsAfterCtrlZ;
  } cases[] = {
      {"CR LF throughout", "***\r\none\r\n***\r\n", {}, {}, false, 0},
      {"LF only", "***\none\n***\ntwo\n***", {1, 3}, {}, false, 0},
      {"LF only with NUL bytes and a last line without its end",
       "*\0**\nx\n***"s,
       {1},
       {},
       false,
       0},
      {"a separator with more after it is none", "****\n*** \n***x\n", {}, {}, false, 0},
      {"lines of %, either line end", "%\n%\r\nx%\n%%\n", {}, {1, 2}, false, 0},
      {"a Ctrl-Z at the end only", "***\r\nx\r\n***\r\n\x1a", {}, {}, false, 0},
      {"a Ctrl-Z, then blanks", "***\r\n\x1a\r\n \t\x1a\0"s, {}, {}, false, 0},
      {"two files joined", "***\r\na\r\n***\r\n\x1a***\r\nb\r\n***\r\nc\r\n***", {}, {}, true, 3},
      {"after a Ctrl-Z no line counts for LF or %", "x\x1a%\n***\n", {}, {}, true, 1},
      {"a Ctrl-Z inside a line ends it", "***\x1a***\n", {}, {}, true, 1},
  };
  for (const Case& test : cases) {
    for (std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{64}}) {
      SCOPED_TRACE(std::string(test.comment) + ", in pieces of " + std::to_string(chunk));
      FileBytesSurvey survey = surveyOf(test.bytes, chunk);
      EXPECT_EQ(survey.lfSeparators().first, test.lfSeparators);
      EXPECT_EQ(survey.percentLines().first, test.percentLines);
      EXPECT_EQ(survey.textAfterCtrlZ(), test.textAfterCtrlZ);
      EXPECT_EQ(survey.separatorsAfterCtrlZ(), test.separatorsAfterCtrlZ);
    }
  }
}

TEST(FileBytesSurveyTest, ALongLineIsPassedOverWhole) {
  std::string bytes = std::string(100000, 'x') + "***\n%\n";
  FileBytesSurvey survey = surveyOf(bytes, 4096);
  EXPECT_EQ(survey.lfSeparators().count, 0u);
  EXPECT_EQ(survey.percentLines().first, Numbers{2});
}

}  // namespace
}  // namespace gagwit
