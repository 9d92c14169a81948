/*
 * Runs short lists of lines through the splitter and compares the entries handed over, the kind
 * settled on and the counts of header, trailer and rewritten lines. A table of cases checks how
 * each kind parts its text, and a second test keeps whole entries to check their measurements.
 */
#include "jokes/joke_entries.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace gagwit {
namespace {

// Flattens each entry to one string, so a single comparison covers its number, first line and
// text.
struct Parted : EntryReceiver {
  std::vector<std::string> entries;  // each as "number@line: lines"
  void takeEntry(JokeEntry& entry) override {
    entries.push_back(std::to_string(entry.number) + "@" + std::to_string(entry.firstLine) + ": " +
                      entry.lines);
  }
};

struct Result {
  std::vector<std::string> entries;
  EntryKind kind;
  std::uint64_t before = 0;
  std::uint64_t after = 0;
  std::uint64_t parted = 0;
};

// Numbers the lines from 1 and reads the results only after finish, which counts the trailer and
// hands over a last entry no separator closed.
Result part(const std::vector<std::string>& lines, std::optional<EntryKind> kind) {
  Parted parted;
  EntrySplitter splitter(kind, parted);
  std::uint64_t number = 0;
  for (const std::string& line : lines) splitter.addLine(line, ++number);
  splitter.finish();
  return {parted.entries, splitter.kind(), splitter.linesBefore(), splitter.linesAfter(),
          splitter.starLinesParted()};
}

using Entries = std::vector<std::string>;

TEST(JokeEntriesTest, EachKindPartsItsOwnWay) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::optional<EntryKind> given;
    EntryKind kind;
    Entries entries;
    std::uint64_t before = 0;
    std::uint64_t after = 0;
    std::uint64_t parted = 0;
  } cases[] = {
      {"fortune's: the first entry needs no % before it",
       {"one", "%", "two", "2b", "%"},
       std::nullopt,
       EntryKind::kPercent,
       {"1@1: one\r\n", "2@3: two\r\n2b\r\n"}},
      {"fortune's, the last entry without a % after it",
       {"%", "one", "%", "two"},
       std::nullopt,
       EntryKind::kPercent,
       {"1@2: one\r\n", "2@4: two\r\n"}},
      {"an empty entry still counts",
       {"one", "%", "%", "three"},
       std::nullopt,
       EntryKind::kPercent,
       {"1@1: one\r\n", "2@3: ", "3@4: three\r\n"}},
      {"a *** line in a fortune would part it",
       {"a", "%", "b", "***", "c", "%"},
       std::nullopt,
       EntryKind::kPercent,
       {"1@1: a\r\n", "2@3: b\r\n* * *\r\nc\r\n"},
       0,
       0,
       1},
      {"gagwit's: a header and a trailer, never shown",
       {"Header", "", "***", "one", "***", "two", "***", "trailer"},
       std::nullopt,
       EntryKind::kStars,
       {"1@4: one\r\n", "2@6: two\r\n"},
       1,
       1},
      {"gagwit's: a % line is text",
       {"***", "100%", "%", "***"},
       std::nullopt,
       EntryKind::kStars,
       {"1@2: 100%\r\n%\r\n"}},
      {"the first separator decides",
       {"***", "a", "%", "b", "***"},
       std::nullopt,
       EntryKind::kStars,
       {"1@2: a\r\n%\r\nb\r\n"}},
      {"neither: one joke",
       {"just", "text"},
       std::nullopt,
       EntryKind::kWhole,
       {"1@1: just\r\ntext\r\n"}},
      {"nothing at all", {}, std::nullopt, EntryKind::kWhole, {}},
      {"blank lines part jokes, however many",
       {"", "one", "  ", "", "two", "2b", "\t"},
       EntryKind::kBlank,
       EntryKind::kBlank,
       {"1@2: one\r\n", "2@5: two\r\n2b\r\n"}},
      {"blank: a *** line inside",
       {"a", "***", "", "b"},
       EntryKind::kBlank,
       EntryKind::kBlank,
       {"1@1: a\r\n* * *\r\n", "2@4: b\r\n"},
       0,
       0,
       1},
      {"percent given: *** is text",
       {"a", "***", "%", "b"},
       EntryKind::kPercent,
       EntryKind::kPercent,
       {"1@1: a\r\n* * *\r\n", "2@4: b\r\n"},
       0,
       0,
       1},
      {"stars given, no *** line: all header",
       {"a", "b"},
       EntryKind::kStars,
       EntryKind::kStars,
       {},
       2,
       0},
  };
  for (const Case& test : cases) {
    // Names the case in a failure, as all cases share these checks.
    SCOPED_TRACE(test.what);
    Result result = part(test.lines, test.given);
    EXPECT_EQ(result.entries, test.entries);
    EXPECT_EQ(result.kind, test.kind);
    EXPECT_EQ(result.before, test.before);
    EXPECT_EQ(result.after, test.after);
    EXPECT_EQ(result.parted, test.parted);
  }
}

TEST(JokeEntriesTest, AnEntryKnowsItsHeightWidthAndBlankness) {
  struct Taken : EntryReceiver {
    // Holds copies, because the splitter resets its own entry after handing it over.
    std::vector<JokeEntry> entries;
    void takeEntry(JokeEntry& entry) override { entries.push_back(entry); }
  } taken;
  EntrySplitter splitter(EntryKind::kPercent, taken);
  std::uint64_t number = 0;
  for (std::string line : {"\tab", "abc", "%", " ", "", "%", "x"}) splitter.addLine(line, ++number);
  // This line is one letter long, so only the flag passed with it can mark the third entry as
  // holding a long line.
  splitter.addLine("y", ++number, true);
  splitter.finish();
  // Stops the test here on a wrong count, since the checks below index three entries.
  ASSERT_EQ(taken.entries.size(), 3u);
  EXPECT_EQ(taken.entries[0].lineCount, 2u);
  EXPECT_EQ(taken.entries[0].widest, 10u);  // a tab to column 8, then two
  EXPECT_FALSE(taken.entries[0].blank);
  EXPECT_TRUE(taken.entries[1].blank);
  EXPECT_FALSE(taken.entries[1].longLine);
  EXPECT_TRUE(taken.entries[2].longLine);
}

}  // namespace
}  // namespace gagwit
