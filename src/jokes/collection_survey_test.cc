/*
 * Checks what a survey of a joke collection finds, from small collections whose expected numbers
 * can be counted by hand. Joke n is the text between separator n and the next one, and lines are
 * numbered from 1 over the whole collection, separators included. Lists of lines go through
 * surveyOf, while the settings for codes and for the bound on copies are put on a survey directly.
 * A randomized test compares the survey in blocks with the one line by line, so the other tests
 * can use single lines alone.
 */
#include "jokes/collection_survey.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "testing/survey_model.h"

namespace gagwit {
namespace {

using namespace std::string_literals;

// Surveys `lines` in order and finishes before returning, because copies are known only after
// finish().
CollectionSurvey surveyOf(const std::vector<std::string>& lines) {
  CollectionSurvey survey;
  for (const std::string& line : lines) {
    // Stands for a line over the reader's limit. The survey gets only the call and no bytes, just
    // as when it reads a file, so the text "<long>" itself cannot be surveyed here.
    if (line == "<long>") {
      survey.addLongLine();
    } else {
      survey.addLine(line);
    }
  }
  survey.finish();
  return survey;
}

// The two ways share the per-line code but count differently: a block adds up whole 64-byte chunks
// and looks singly only at the lines marked in them. Any count taken ahead and not given back
// shows up here as a difference.
TEST(CollectionSurveyTest, BlocksOfLinesAreSurveyedAsLineByLine) {
  // Collections of jokes made of lines that each finding looks for, some jokes again, read in
  // pieces of many sizes: the lines read in blocks must give what they give one at a time.
  const std::string lines[] = {"***",
                               "****",
                               " *** ",
                               "  ",
                               "",
                               "\t",
                               "a line with a\ttab",
                               "caf\xc3\xa9",
                               "\xff\xfe",
                               "\x01"
                               "bell",
                               "\x1b[1mbold",
                               "a lone\nLF",
                               "a NUL\0"s,
                               "\r",
                               std::string(79, 'w'),
                               std::string(80, 'w'),
                               std::string(62, 'x'),
                               std::string(63, 'x'),
                               std::string(72, 'z') + "\tz",
                               "Knock @HANGUP@ |DE %BN",
                               "!run",
                               "$menu",
                               "%/etc/passwd",
                               "mail sysop@bbs.example, 50% off",
                               "\x93no carrier\x94",
                               "A joke that is no more than a line"};
  // The seed is fixed, so a failing round number gives the same file again on the next run.
  std::mt19937 generator(17);
  for (int round = 0; round < 3000; ++round) {
    std::vector<std::string> jokes;
    std::string file = round % 7 == 0 ? "\xef\xbb\xbf" : "";
    std::size_t count = generator() % 50;
    for (std::size_t i = 0; i < count; ++i) {
      std::string joke;
      std::size_t height = generator() % 15;
      for (std::size_t j = 0; j < height; ++j) {
        std::size_t line = generator() % std::size(lines);
        // Odd rounds keep only the first five lines, separators, near separators and blanks, and
        // turn the rest into the plain last line. Most of their lines are then plain text that a
        // block may count without a closer look; even rounds mix in the odd bytes, tabs and wide
        // lines.
        joke += (round % 2 == 0 || line < 5 ? lines[line] : lines[std::size(lines) - 1]) + "\r\n";
      }
      // About one joke in four repeats an earlier one, so that there are copies to find. The check
      // for an empty list also keeps the modulo from dividing by zero.
      if (!jokes.empty() && generator() % 4 == 0) joke = jokes[generator() % jokes.size()];
      jokes.push_back(joke);
      // About one joke in six gets no separator and runs on into the next, which makes taller
      // jokes and may leave text after the last separator.
      file += joke + (generator() % 6 == 0 ? "" : "***\r\n");
    }
    if (round % 100 == 0) {
      // One byte over the limit, with its own line ends around it, wherever the middle of the file
      // falls. What follows it tests how the survey goes on past such a line.
      file.insert(file.size() / 2, "\r\n" + std::string(kLongestLine + 1, 'L') + "\r\n");
    }
    // Small pieces of 1 to 200 bytes make blocks end at many places within a 64-byte chunk, so the
    // padded rest is tried too; 65536 bytes give runs of whole chunks.
    std::size_t piece = round % 3 == 0 ? 1 << 16 : 1 + generator() % 200;
    // A bound of 3 is soon reached, so both ways must also stop comparing at the same joke.
    std::size_t compared = round % 5 == 0 ? 3 : JokeCopies::kMostJokesCompared;
    CollectionSurvey byLine = testing::surveyLineByLine(file, piece, compared);
    CollectionSurvey inBlocks = testing::surveyInBlocks(file, piece, compared);
    ASSERT_EQ(testing::surveyFindings(inBlocks), testing::surveyFindings(byLine))
        << "round " << round;
  }
}

// The codes that BBS software acts on are found in jokes, by joke and line, and not in the text
// before the first separator or after the last, which no caller sees.
TEST(CollectionSurveyTest, CodesInJokesAreFoundWhereTheyStand) {
  CollectionSurvey survey;
  // The families have to be set before the first line, as this replaces whatever codes were found
  // so far.
  survey.lookForCodes(familiesOf(CodeFamily::kPcboard));
  for (std::string line : {"@HANGUP@ in a header", "***", "one", "@EXEC:x@ and @BEEP@", "***",
                           "!run", "***", "@HANGUP@ after the last"}) {
    survey.addLine(line);
  }
  // The last line is taken as part of a joke 3 still open; finish() is what drops its code,
  // leaving three.
  survey.finish();
  EXPECT_EQ(survey.codes().count(), 3u);
  // An assertion that stops the test, since the lines below index into the list.
  ASSERT_EQ(survey.codes().codes().size(), 3u);
  EXPECT_EQ(survey.codes().codes()[0].joke, 1u);
  EXPECT_EQ(survey.codes().codes()[0].line, 2u);
  EXPECT_EQ(survey.codes().codes()[0].text, "@EXEC:x@");
  EXPECT_EQ(survey.codes().codes()[1].text, "@BEEP@");
  EXPECT_EQ(survey.codes().codes()[2].joke, 2u);
  EXPECT_EQ(survey.codes().codes()[2].line, 1u);
  EXPECT_EQ(survey.codes().codes()[2].text, "!");
}

// For "ab\tc" the tab goes from column 2 to 8 and the c makes 9; a tab already on a multiple of
// eight, as after "abcdefgh", still takes eight more.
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
  EXPECT_EQ(survey.lineFindings().nearSeparators.count, 2u);
  EXPECT_EQ(survey.lineFindings().nearSeparators.first, (std::vector<std::uint64_t>{4, 5}));
  EXPECT_EQ(survey.lineFindings().lfLines.first, std::vector<std::uint64_t>{8});
  EXPECT_EQ(survey.jokeFindings().wide().first, std::vector<std::uint64_t>{2});  // 81 columns
  EXPECT_EQ(survey.jokeFindings().tall().count, 0u);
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
  EXPECT_EQ(survey.jokeFindings().tall().count, 7u);
  // The count covers all seven jokes, but only the first five are kept by number.
  EXPECT_EQ(survey.jokeFindings().tall().first, (std::vector<std::uint64_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(survey.longLine(), 1u + 7 * 14 + 1);
  EXPECT_EQ(survey.separators(), 10u);
  // Eight separators stand before the long line; the two after it are counted by separators() but
  // not here.
  EXPECT_EQ(survey.reachableSeparators(), 8u);
  // Joke 8 holds only the long line, whose width is unknown, so it is taken for wide.
  EXPECT_EQ(survey.jokeFindings().wide().first, std::vector<std::uint64_t>{8});
}

TEST(CollectionSurveyTest, TextThatCallersSeeGarbled) {
  struct Case {
    const char* comment;
    std::string line;
    bool utf8;
    bool control;
  } cases[] = {
      {"plain ASCII", "Why the long face?", false, false},
      {"two-byte UTF-8", "Caf\xc3\xa9", true, false},
      {"three-byte UTF-8 quotes", "\xe2\x80\x9cNo carrier\xe2\x80\x9d", true, false},
      {"four-byte UTF-8", "a \xf0\x9f\x98\x80 face", true, false},
      {"CP437 box drawing, not UTF-8", "\xc4\xc4\xc4\xb3 \xc9\xcd\xbb", false, false},
      {"a UTF-8 sequence cut short", "Caf\xc3", false, false},
      {"UTF-8 beside a lone high byte", "Caf\xc3\xa9 \xb0", false, false},
      {"an overlong form", "\xc0\xaf and \xe0\x80\xaf", false, false},
      {"an overlong three-byte form alone", "slash \xe0\x80\xaf", false, false},
      {"the last overlong three-byte form", "\xe0\x9f\xbf", false, false},
      {"the first three-byte form that is none", "\xe0\xa0\x80", true, false},
      {"a surrogate", "\xed\xa0\x80", false, false},
      {"past U+10FFFF", "\xf4\x90\x80\x80", false, false},
      {"a long line, UTF-8 past its first eight bytes", std::string(20, 'x') + "\xc3\xa9", true,
       false},
      {"tab, LF and ESC are no stray control bytes", "\ta\nb\x1b[1mc", false, false},
      {"a bell", "ring\x07", false, true},
      {"a backspace in a long line", std::string(17, 'x') + "\x08", false, true},
      {"DEL", "x\x7f", false, true},
      {"a form feed", "\x0c", false, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.comment);
    // The tested line is the second of joke 2, after a plain joke and a plain line, so an expected
    // 2 also shows that the finding goes to the joke it stands in.
    CollectionSurvey survey = surveyOf({"***", "fine", "***", "first", test.line, "***"});
    EXPECT_EQ(survey.jokeFindings().utf8().first,
              test.utf8 ? std::vector<std::uint64_t>{2} : std::vector<std::uint64_t>{});
    EXPECT_EQ(survey.jokeFindings().control().first,
              test.control ? std::vector<std::uint64_t>{2} : std::vector<std::uint64_t>{});
  }
}

// Line ends are hashed with the lines, so "a", "b" differs from "ab", and "b " from "b". The last
// "a" equals joke 2 but no separator closes it, so it is never compared.
TEST(CollectionSurveyTest, CopiesOfAnEarlierJoke) {
  CollectionSurvey survey = surveyOf(
      {"***", "a", "b",   "***", "a", "***", "a", "b",   "***",    "ab",  "***",    "a",   "b ",
       "***", "",  "***", "a",   "b", "***", "",  "***", "<long>", "***", "<long>", "***", "a"});
  // Jokes 3 and 7 are joke 1 again, and 8 is joke 6; jokes of one line too long are never
  // taken for copies, nor is text after the last separator.
  EXPECT_EQ(survey.copies().copies().first, (std::vector<std::uint64_t>{3, 7, 8}));
  EXPECT_EQ(survey.copies().comparedTo(), 0u);
}

// The survey reads a line in words of eight bytes and its last bytes apart: a byte is seen, and
// tells two jokes apart, wherever it stands, and the bytes beside it add nothing.
TEST(CollectionSurveyTest, EveryByteOfALineIsSeenWhereverItStands) {
  struct Flagged {
    std::string bytes;
    const Sample& (*found)(const CollectionSurvey&);
  };
  // The return type is spelled out because a deduced one would be a copy, and the lambda would no
  // longer convert to the function pointer in Flagged.
  auto lf = [](const CollectionSurvey& s) -> const Sample& { return s.lineFindings().lfLines; };
  auto control = [](const CollectionSurvey& s) -> const Sample& {
    return s.jokeFindings().control();
  };
  auto utf8 = [](const CollectionSurvey& s) -> const Sample& { return s.jokeFindings().utf8(); };
  // Those just past the ends of printable ASCII, from space to the tilde, among them.
  const Flagged flagged[] = {
      {"\n", lf}, {"\x01", control}, {"\x1f", control}, {"\x7f", control}, {"\xc3\xa9", utf8}};
  // Lengths 1 to 40 cover zero to five whole words of eight with every possible rest, and `at`
  // visits each place in them.
  for (std::size_t length = 1; length <= 40; ++length) {
    for (std::size_t at = 0; at < length; ++at) {
      SCOPED_TRACE("length " + std::to_string(length) + ", at " + std::to_string(at));
      std::string line(length, 'a');
      for (const Flagged& flag : flagged) {
        // The two-byte sequence does not fit at the last place of a line.
        if (at + flag.bytes.size() > length) continue;
        std::string odd = line;
        // The length stays the same, so only the replaced bytes can keep joke 2 from being a copy
        // of joke 1.
        odd.replace(at, flag.bytes.size(), flag.bytes);
        // The plain line first, the odd one in joke 2 and line 4.
        CollectionSurvey survey = surveyOf({"***", line, "***", odd, "***"});
        EXPECT_EQ(flag.found(survey).first.size(), 1u) << int{flag.bytes[0]};
        EXPECT_EQ(survey.copies().copies().count, 0u);
      }
      std::string printable = line;
      // The tilde and the space are the two ends of printable ASCII, and neither may count as a
      // control byte or UTF-8.
      printable[at] = at % 2 == 0 ? '~' : ' ';
      CollectionSurvey plainText = surveyOf({"***", printable, "***"});
      EXPECT_EQ(plainText.jokeFindings().control().count + plainText.jokeFindings().utf8().count,
                0u);
      std::string other = line;
      other[at] = 'b';
      EXPECT_EQ(surveyOf({"***", line, "***", other, "***"}).copies().copies().count, 0u);
      EXPECT_EQ(surveyOf({"***", line, "***", line, "***"}).copies().copies().count, 1u);
      // Bytes just below the ones looked for, next to bytes that a careless mask would misread.
      std::string near = line;
      // 0x0b differs from LF, 0x0a, in its lowest bit alone, and here it stands at one place or
      // two neighbouring ones.
      near[at] = '\x0b';
      if (at + 1 < length) near[at + 1] = '\x0a' + 1;
      CollectionSurvey plain = surveyOf({"***", near, "***"});
      EXPECT_EQ(plain.lineFindings().lfLines.count, 0u);
    }
  }
}

// With room for three jokes, a, b and c fill the table, so the second "a" goes uncounted.
// comparedTo() then gives the bound, where it is 0 for a survey that compared every joke.
TEST(CollectionSurveyTest, TheTableOfJokesForCopiesIsBounded) {
  CollectionSurvey survey(3);
  for (const char* line : {"***", "a", "***", "b", "***", "c", "***", "a", "***", "d", "***"})
    survey.addLine(line);
  survey.finish();
  EXPECT_EQ(survey.copies().copies().count, 0u);  // joke 4 came too late to be compared
  EXPECT_EQ(survey.copies().comparedTo(), 3u);
}

TEST(CollectionSurveyTest, AByteOrderMarkAndWhatItHides) {
  CollectionSurvey hiding = surveyOf({"\xef\xbb\xbf***", "one", "***", "two", "***"});
  EXPECT_TRUE(hiding.startsWithMark());
  EXPECT_TRUE(hiding.markHidesSeparator());
  EXPECT_EQ(hiding.separators(), 2u);
  EXPECT_EQ(hiding.textBefore(), 2u);
  CollectionSurvey header = surveyOf({"\xef\xbb\xbfMy jokes", "***", "one", "***"});
  EXPECT_TRUE(header.startsWithMark());
  EXPECT_FALSE(header.markHidesSeparator());
  CollectionSurvey later = surveyOf({"***", "\xef\xbb\xbf***", "***"});
  EXPECT_FALSE(later.startsWithMark());
}

}  // namespace
}  // namespace gagwit
