/*
 * Checks the survey's collectors by driving them with small collections held in memory, without
 * the survey itself. A helper feeds a range of jokes through the collectors in turn, and another
 * renders what they found as one string, so that two surveys can be compared with a single
 * assertion. The random test surveys a collection whole and in two parts, joins the parts and
 * expects the same string. The other tests spell out the numbers for fixed input, the bound on
 * copies and the end of a survey among them.
 */
#include "jokes/survey_findings.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "text/screen_size.h"

namespace gagwit {
namespace {

// The total and then the numbers kept, as in "2:[2, 4]". A sample keeps five numbers at most, so
// the total can be larger than the list is long.
std::string text(const Sample& sample) {
  std::string numbers;
  for (std::uint64_t number : sample.first) {
    numbers += (numbers.empty() ? "" : ", ") + std::to_string(number);
  }
  return std::to_string(sample.count) + ":[" + numbers + "]";
}

// A collection as the collectors are handed it: jokes of lines.
using Jokes = std::vector<std::vector<std::string>>;

Jokes randomJokes(std::mt19937& random) {
  // A line of each kind the collectors note, and plain ones.
  const std::string lines[] = {"plain",       "****",
                               " *** ",       "an\nLF",
                               "caf\xc3\xa9", "\x93quoted\x94",
                               "ring\x07",    "\ttab",
                               "a | b",       std::string(kWidestLine + 1, 'w'),
                               "@HANGUP@",    "\x1b[1mbold\x1b[0m",
                               "|CL",         "%CL"};
  // At least one joke, so a collection is never empty, though a part cut from it may be.
  Jokes jokes(1 + random() % 30);
  for (auto& joke : jokes) {
    // From no lines up to kTallestJoke + 2, so that empty jokes and ones just past the limit both
    // turn up.
    joke.resize(random() % (kTallestJoke + 3));
    for (std::string& line : joke) line = lines[random() % std::size(lines)];
  }
  return jokes;
}

// The findings of jokes[from, to), numbered from 1 and their lines from 1, as a survey of a part
// takes them.
struct Collected {
  LineFindings lines;
  JokeFindings jokes;
  // With the default of no families, take would pass over every line.
  CodeFindings codes{kEveryFamily};
  JokeCopies copies;
  LookedForJokes lookedFor{{3, 7}};
  std::uint64_t lineCount = 0;
};

// Ends each joke it takes, so a part never stops in the middle of one. The copies are left
// unfinished, because finish gives up the hashes that append needs.
Collected collect(const Jokes& jokes, std::size_t from, std::size_t to) {
  Collected collected;
  for (std::size_t i = from; i < to; ++i) {
    std::uint64_t joke = i - from + 1;
    for (std::size_t line = 0; line < jokes[i].size(); ++line) {
      const std::string& bytes = jokes[i][line];
      LineBytes kinds = lineBytesOf(bytes);
      collected.lines.take(bytes, ++collected.lineCount, kinds);
      collected.jokes.take(bytes, kinds);
      // The line is counted within its joke, so append has only the joke's number to move on.
      collected.codes.take(bytes, joke, line + 1);
    }
    ++collected.lineCount;  // the separator after it
    collected.jokes.endJoke(joke, jokes[i].size());
    collected.codes.endJoke();
    // Jokes of as many lines are copies; 3 and 7 lines are looked for.
    collected.copies.keep(jokes[i].size(), joke);
    collected.lookedFor.take(jokes[i].size(), joke);
  }
  return collected;
}

// Only what is rendered here is compared, so a new kind of finding has to be added to this string
// to be tested.
std::string text(const Collected& collected) {
  std::string codes;
  for (const FoundCode& code : collected.codes.codes()) {
    codes += std::to_string(code.joke) + "." + std::to_string(code.line) + " " + code.text + "; ";
  }
  std::string found;
  for (const LookedForJokes::Found& joke : collected.lookedFor.found()) {
    found += std::to_string(joke.joke) + "/" + std::to_string(joke.sameAs) + " ";
  }
  return "near " + text(collected.lines.nearSeparators) + ", lf " + text(collected.lines.lfLines) +
         "\ntall " + text(collected.jokes.tall()) + ", wide " + text(collected.jokes.wide()) +
         ", utf8 " + text(collected.jokes.utf8()) + ", quotes " +
         text(collected.jokes.windowsQuotes()) + ", control " + text(collected.jokes.control()) +
         ", escapes " + text(collected.jokes.escapes()) + "\ncodes " +
         std::to_string(collected.codes.count()) + ": " + codes + "\ncopies " +
         text(collected.copies.copies()) + "\nfound " + found;
}

// Each collector's append takes what a survey of the lines after found as if it had taken them
// itself, the numbers of lines and jokes moved on.
TEST(SurveyFindingsTest, EachAppendIsTakingTheLinesAfter) {
  // A fixed seed gives the same collections in each run, so a failing round can be repeated.
  std::mt19937 random(13);
  for (int round = 0; round < 500; ++round) {
    Jokes jokes = randomJokes(random);
    // A cut at 0 or at the end leaves one part empty.
    std::size_t cut = random() % (jokes.size() + 1);
    Collected whole = collect(jokes, 0, jokes.size());
    Collected first = collect(jokes, 0, cut);
    Collected later = collect(jokes, cut, jokes.size());
    first.lines.append(later.lines, first.lineCount);
    first.jokes.append(later.jokes, cut);
    first.codes.append(later.codes, cut);
    // The copies take a shift in lines, not jokes: a hash's place already tells its joke.
    first.copies.append(std::move(later.copies), first.lineCount);
    first.lookedFor.append(later.lookedFor, cut);
    // Finished only once joined, since a joke after the cut may copy one before it.
    whole.copies.finish();
    first.copies.finish();
    ASSERT_EQ(text(first), text(whole)) << "round " << round << ", cut after joke " << cut;
  }
}

TEST(SurveyFindingsTest, EachCollectorNotesWhatItIsFor) {
  // With line counts as hashes, joke 2 copies joke 1 (two lines each) and joke 4 copies joke 3
  // (three each).
  Jokes jokes = {{"****", "plain"},
                 {"caf\xc3\xa9", "\x93quoted\x94"},
                 {"ring\x07", std::string(kWidestLine + 1, 'w'), "an\nLF"},
                 {"@HANGUP@ and |CL", "plain", "\x1b[1mbold\x1b[0m"},
                 std::vector<std::string>(kTallestJoke + 1, "plain")};
  Collected collected = collect(jokes, 0, jokes.size());
  collected.copies.finish();
  EXPECT_EQ(text(collected),
            "near 1:[1], lf 1:[9]\n"
            "tall 1:[5], wide 1:[3], utf8 1:[2], quotes 1:[2], control 1:[3], escapes 1:[4]\n"
            "codes 2: 4.1 @HANGUP@; 4.1 |CL; \n"
            "copies 2:[2, 4]\n"
            "found 3/4 0/0 ");
}

TEST(SurveyFindingsTest, CopiesAreFoundUpToTheBoundAndCodesOfTheOpenJokeAreNoJokes) {
  JokeCopies copies(3);
  std::uint64_t joke = 0;
  for (std::uint64_t hash : {5, 6, 5, 5}) copies.keep(hash, ++joke);
  copies.finish();
  EXPECT_EQ(text(copies.copies()), "1:[3]");  // the fourth joke is past the bound
  EXPECT_EQ(copies.comparedTo(), 3u);

  CodeFindings codes(kEveryFamily);
  codes.take("@HANGUP@", 1, 1);
  codes.endJoke();
  codes.take("|CL", 2, 1);  // after the last separator
  // The code of joke 2 is still open, so the count drops from 2 to 1 and that code is erased;
  // endJoke had already settled the first.
  codes.finish(2);
  EXPECT_EQ(codes.count(), 1u);
  ASSERT_EQ(codes.codes().size(), 1u);
  EXPECT_EQ(codes.codes()[0].text, "@HANGUP@");
}

}  // namespace
}  // namespace gagwit
