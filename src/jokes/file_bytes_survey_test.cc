/*
 * Checks that the survey finds the same lines however a file's bytes are cut into pieces. A table
 * of small files pins down what each rule notes, then random files are run through both the survey
 * and a plain model that takes one byte at a time, and the results are compared. Every test feeds
 * the survey through one helper, which also ends it, since a last line without an LF is judged
 * only then.
 */
#include "jokes/file_bytes_survey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace gagwit {
namespace {

using Numbers = std::vector<std::uint64_t>;

// The survey of `bytes`, handed over in pieces of `chunk` bytes.
FileBytesSurvey surveyOf(std::string_view bytes, std::size_t chunk) {
  // `chunk` must not be zero, or the loop would never move on. The last piece may be shorter, as
  // substr stops at the end, and empty `bytes` make no call to add at all.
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
    // Pieces of 1 to 3 bytes cut "***" and CR LF apart at different places, so a line has to be
    // carried from one call to the next. No case is as long as 64 bytes, so the last size hands
    // each over whole.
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

// The survey as its rules read, a byte at a time: lines end at each LF, NUL bytes are left out,
// and the first Ctrl-Z ends the line it stands in and starts the text after it.
struct ModelSurvey {
  // Keeps the whole current line, however long, where the survey keeps only its first bytes. That
  // makes it slow but leaves no state about line lengths or piece borders to get wrong.
  explicit ModelSurvey(std::string_view bytes) {
    for (char c : bytes) {
      // Only the first Ctrl-Z is taken here. A later one is blank for the text check but still
      // joins its line, so "\x1a***" after the first is no separator.
      if (!afterCtrlZ && c == '\x1a') {
        endLine(false);
        afterCtrlZ = true;
        continue;
      }
      // The length 6 is needed because the set holds a NUL, at which a view made from the literal
      // alone would end.
      if (afterCtrlZ && std::string_view(" \t\r\n\0\x1a", 6).find(c) == std::string_view::npos) {
        textAfterCtrlZ = true;
      }
      if (c == '\n') {
        endLine(true);
      } else if (c != '\0') {
        line += c;
      }
    }
    // Bytes that end in an LF leave `line` empty and add no further line. The same holds for a
    // last line of NUL bytes alone.
    if (!line.empty()) endLine(false);
  }

  void endLine(bool byLf) {
    ++lines;
    bool crLf = line.ends_with('\r');
    // One CR at most is dropped, so "***\r\r" stays "***\r" and matches nothing.
    if (crLf) line.pop_back();
    if (!afterCtrlZ && line == "%") percentLines.push_back(lines);
    if (!afterCtrlZ && line == "***" && byLf && !crLf) lfSeparators.push_back(lines);
    if (afterCtrlZ && line == "***") ++separatorsAfterCtrlZ;
    line.clear();
  }

  std::uint64_t lines = 0;
  std::string line;
  bool afterCtrlZ = false;
  bool textAfterCtrlZ = false;
  std::uint64_t separatorsAfterCtrlZ = 0;
  Numbers lfSeparators;
  Numbers percentLines;
};

TEST(FileBytesSurveyTest, AgreesWithItsRulesInEveryPieceSize) {
  // Mostly the bytes of lines that matter, so that they come often and in every mix.
  const std::string pieces[] = {"***",
                                "%",
                                "\r\n",
                                "\n",
                                "\r",
                                "x",
                                "*",
                                " ",
                                std::string(1, '\0'),
                                "\x1a",
                                std::string(300, 'w')};
  // A fixed seed gives the same files on each run, so a round named in a failure can be repeated.
  std::mt19937 generator(23);
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    // Even rounds keep the survey on its path for plain pieces, which counts most lines without
    // looking at them. In odd rounds a NUL or Ctrl-Z can turn up anywhere and force the byte by
    // byte paths.
    bool plain = round % 2 == 0;  // no NUL and no Ctrl-Z
    for (std::size_t count = generator() % 200; count > 0; --count) {
      const std::string& piece = pieces[generator() % std::size(pieces)];
      if (plain && (piece[0] == '\0' || piece[0] == '\x1a')) continue;
      bytes += piece;
    }
    ModelSurvey model(bytes);
    // The 300-byte piece is longer than 64, so lines also run through pieces that hold no LF. A
    // size of one more than the file hands it over in a single call.
    for (std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{64}, bytes.size() + 1}) {
      SCOPED_TRACE("round " + std::to_string(round) + ", pieces of " + std::to_string(chunk));
      FileBytesSurvey survey = surveyOf(bytes, chunk);
      // `first` is expected to hold the earliest five numbers at most, while `count` goes on past
      // them, so the model's full list is cut to five here and its size compared apart.
      Numbers percent(
          model.percentLines.begin(),
          model.percentLines.begin() +
              static_cast<std::ptrdiff_t>(std::min<std::size_t>(5, model.percentLines.size())));
      Numbers lf(model.lfSeparators.begin(),
                 model.lfSeparators.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(
                                                  5, model.lfSeparators.size())));
      EXPECT_EQ(survey.percentLines().first, percent);
      EXPECT_EQ(survey.percentLines().count, model.percentLines.size());
      EXPECT_EQ(survey.lfSeparators().first, lf);
      EXPECT_EQ(survey.lfSeparators().count, model.lfSeparators.size());
      EXPECT_EQ(survey.textAfterCtrlZ(), model.textAfterCtrlZ);
      EXPECT_EQ(survey.separatorsAfterCtrlZ(), model.separatorsAfterCtrlZ);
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
