/*
 * Runs JokeImport over texts held in memory and checks the collection it writes, the jokes it
 * leaves out and what it finds out about each text. Most tests go through import(), which ties a
 * source per text, a sink that fills a string and a recording listener to a single run, adds the
 * texts in order and then finishes the run. Because one run spans the texts, a joke in a later
 * text can be a copy of one in an earlier text. A strict refusal ends the run before it is
 * finished. The last test builds its run by hand, as it needs a source that cannot seek.
 */
#include "jokes/joke_import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/run_failure.h"
#include "testing/string_io.h"

namespace gagwit {
namespace {

// Reasons are kept as the enumerator's integer, so reordering LeftOut breaks the expected strings:
// in the tests below 1 is a copy, 2 too many lines, 3 too wide, 4 an unreadable line and 5 an
// entry too large. The numbers count entries within one text and start again at 1 in the next.
struct Heard : ImportListener {
  std::vector<std::string> leftOutEntries;  // "number:reason"
  void leftOut(const JokeEntry& entry, LeftOut reason) override {
    leftOutEntries.push_back(std::to_string(entry.number) + ":" +
                             std::to_string(static_cast<int>(reason)));
  }
};

// An import of `texts` with `options`: the collection, what was heard, and the import itself.
struct Imported {
  std::string collection;
  Heard heard;
  // One for each text handed to addText, in order, a refused one included.
  std::vector<TextSummary> summaries;
  // Holds a value only after a strict run met a character it would have to change; `written` is
  // then still 0.
  std::optional<StrictRefusal> refusal;
  std::uint64_t written = 0;
};

Imported import(const std::vector<std::string>& texts, const ImportOptions& options = {},
                std::size_t chunk = 1 << 16) {
  Imported imported;
  // The sink and the run work on members of `imported`, so it has to be declared before them and
  // outlive them.
  testing::StringSink sink(imported.collection);
  JokeImport run(options, sink, imported.heard);
  for (const std::string& text : texts) {
    testing::StringSource source(text, chunk);
    TextSummary summary;
    imported.refusal = run.addText("text", source, summary);
    imported.summaries.push_back(summary);
    // The summary is stored before this return, so a refused text has one too. finish() is
    // skipped, and texts after the refused one are not read.
    if (imported.refusal) return imported;
  }
  imported.written = run.finish();
  return imported;
}

// Each rule of the import on a small text: what the collection holds after it.
TEST(JokeImportTest, EachRuleOnASmallText) {
  ImportOptions fromUtf8;
  fromUtf8.from = CharacterSet::kUtf8;
  ImportOptions rotated;
  rotated.rot13 = true;
  ImportOptions blank;
  blank.split = EntryKind::kBlank;
  ImportOptions keepCodes;
  keepCodes.defuseCodes = 0;
  keepCodes.keepControlCodes = true;
  ImportOptions mysticCodes;
  // With the one family in the mask, "|DE" becomes "| DE" while "@HANGUP@", which belongs to
  // another family, passes whole.
  mysticCodes.defuseCodes = familiesOf(CodeFamily::kMystic);
  ImportOptions screen;
  // Small enough to test both limits at their edge: "12345" and "abc" make exactly 2 lines of at
  // most 5 columns and stay, while "123456" has 6 columns and "1", "2", "3" are 3 lines, so both
  // go.
  screen.maxLines = 2;
  screen.maxWidth = 5;
  struct Case {
    const char* what;
    // Some literals are split after an escape, as in "\x03" "5red", because a hex escape takes in
    // each hex digit that follows: unsplit, the 5 would become part of the escape.
    std::string text;
    ImportOptions options;
    // The exact bytes expected: lines end in CR LF whatever the text used, one "***" stands
    // between neighbouring jokes as well as at both ends, and characters are in CP437, where \x82
    // is the e with an acute accent.
    std::string collection;
  } cases[] = {
      {"a fortune file",
       "One.\n%\nTwo,\n  two.\n%\n",
       {},
       "***\r\nOne.\r\n***\r\nTwo,\r\n  two.\r\n***\r\n"},
      {"a joke file of this program, LF only, marked, with a Ctrl-Z",
       "\xef\xbb\xbf***\nOne.\n***\nTwo.\n***\n\x1a",
       {},
       "***\r\nOne.\r\n***\r\nTwo.\r\n***\r\n"},
      {"a joke file that is right already", "***\r\nOne.\r\n***\r\n", {}, "***\r\nOne.\r\n***\r\n"},
      {"text between blank lines", "One.\n\n\nTwo.\n", blank,
       "***\r\nOne.\r\n***\r\nTwo.\r\n***\r\n"},
      {"a text of neither kind is one joke", "Just\nthis.", {}, "***\r\nJust\r\nthis.\r\n***\r\n"},
      {"UTF-8 found and converted",
       "\xe2\x80\x9cHi\xe2\x80\x9d, caf\xc3\xa9\n",
       {},
       "***\r\n\"Hi\", caf\x82\r\n***\r\n"},
      {"bytes that are not UTF-8 are CP437 as they are",
       "caf\x82 \xc9\xcd\xbb\n",
       {},
       "***\r\ncaf\x82 \xc9\xcd\xbb\r\n***\r\n"},
      {"--from=utf-8 marks what is not UTF-8", "caf\x82\n", fromUtf8, "***\r\ncaf?\r\n***\r\n"},
      {"overstrikes and control bytes", "b\bbold _\bu\x07\n", {}, "***\r\nbold u\r\n***\r\n"},
      {"ESC colour sequences stay",
       "\x1b[1;31mred\x1b[0m\n",
       {},
       "***\r\n\x1b[1;31mred\x1b[0m\r\n***\r\n"},
      {"rot13", "Jul qvq gur puvpxra?\n%\n", rotated, "***\r\nWhy did the chicken?\r\n***\r\n"},
      {"empty entries are dropped", "%\n\n%\n  \n%\nx\n", {}, "***\r\nx\r\n***\r\n"},
      {"codes a BBS acts on are broken",
       "Knock @HANGUP@ |DE %BN\n!run\n%\n",
       {},
       "***\r\nKnock @HANGUP @ | DE % BN\r\n !run\r\n***\r\n"},
      {"a dropped invisible character that leaves a code",
       "\xe2\x80\x8b$menu \xc3\xa9\n",
       {},
       "***\r\n $menu \x82\r\n***\r\n"},
      {"a fullwidth @ that becomes a code",
       "\xef\xbc\xa0HANGUP@\n",
       {},
       "***\r\n@HANGUP @\r\n***\r\n"},
      {"--keep-codes keeps them, Ctrl-A codes too", "\x01hred @HANGUP@\n", keepCodes,
       "***\r\n\x01hred @HANGUP@\r\n***\r\n"},
      {"one family's codes only", "@HANGUP@ |DE\n", mysticCodes, "***\r\n@HANGUP@ | DE\r\n***\r\n"},
      {"WWIV's codes broken, its Ctrl-C colour dropped whole",
       "Hi |@N |{sleep 1500} |07 \x03"
       "5red\n",
       {},
       "***\r\nHi | @N | {sleep 1500} | 07 red\r\n***\r\n"},
      {"--keep-codes keeps WWIV's Ctrl-C and Ctrl-O codes",
       "\x03"
       "5red \x0fxN\n",
       keepCodes,
       "***\r\n\x03"
       "5red \x0fxN\r\n***\r\n"},
      {"U+009F is a control, dropped; a fullwidth tilde is a tilde",
       "a\xc2\x9f"
       "b \xef\xbd\x9e\n",
       {},
       "***\r\nab ~\r\n***\r\n"},
      {"a four-byte character, however the reads cut it",
       "a\xf0\x9f\x98\x80z\n",
       {},
       "***\r\na?z\r\n***\r\n"},
      {"a Ctrl-Z in a fortune file, Unix text, is a control byte that ends nothing",
       "One.\n%\nTw\x1ao.\n%\nThree.\n",
       {},
       "***\r\nOne.\r\n***\r\nTwo.\r\n***\r\nThree.\r\n***\r\n"},
      {"in text between blank lines too", "One\x1a.\n\nTwo.\n", blank,
       "***\r\nOne.\r\n***\r\nTwo.\r\n***\r\n"},
      {"and auto reads the bytes after it",
       "a\n%\n\x1a\n%\ncaf\xc3\xa9\n%\n",
       {},
       "***\r\na\r\n***\r\ncaf\x82\r\n***\r\n"},
      {"a Ctrl-Z before any line parts the text ends it, as in a file of DOS",
       "One\x1a.\n%\nTwo.\n%\n",
       {},
       "***\r\nOne\r\n***\r\n"},
      {"a joke of exactly --max-lines lines and --max-width columns is kept",
       "12345\nabc\n%\n123456\n%\n1\n2\n3\n%\n", screen, "***\r\n12345\r\nabc\r\n***\r\n"},
  };
  for (const Case& test : cases) {
    // The result must not depend on where reads end. One byte at a time cuts each multi-byte
    // character, escape sequence and CR LF pair, 7 cuts at shifting places, and 65,536 takes any
    // of these texts whole.
    for (std::size_t chunk : {1, 7, 1 << 16}) {
      SCOPED_TRACE(std::string(test.what) + ", read " + std::to_string(chunk) + " at a time");
      EXPECT_EQ(import({test.text}, test.options, chunk).collection, test.collection);
    }
  }
}

TEST(JokeImportTest, TheSysopsChoicesLeaveJokesOut) {
  // The fourth entry is 80 columns wide, one more than maxWidth. The fifth has only 11 bytes, but
  // with tab stops every 8 columns its ten tabs fill 80 columns and the x lands in column 81, so a
  // width counted in bytes would let it through.
  std::string text =
      "a\n%\nb\nb\nb\n%\na\n%\n" + std::string(80, 'w') + "\n%\n\t\t\t\t\t\t\t\t\t\tx\n%\n";
  ImportOptions options;
  options.unique = true;
  options.maxLines = 2;
  options.maxWidth = 79;
  Imported imported = import({text}, options);
  EXPECT_EQ(imported.collection, "***\r\na\r\n***\r\n");
  EXPECT_EQ(imported.written, 1u);
  // Entry 2 is too tall, 3 a copy of 1, 4 too wide, 5 too wide by its tabs.
  EXPECT_EQ(imported.heard.leftOutEntries, (std::vector<std::string>{"2:2", "3:1", "4:3", "5:3"}));
  // Without the choices everything stays, copies too.
  EXPECT_EQ(import({text}).written, 5u);
}

// A copy is left out only of what is written: a tall joke, left out, is no earlier joke.
TEST(JokeImportTest, CopiesAreFoundAcrossTextsAfterConversion) {
  ImportOptions options;
  options.unique = true;
  // The first two texts differ in their bytes, UTF-8 \xc3\xa9 against CP437 \x82, and become the
  // same joke once converted; so do the curly and the straight quotes. Comparing before conversion
  // would find no copy here.
  Imported imported = import(
      {"caf\xc3\xa9\n%\n", "caf\x82\n%\n", "\xe2\x80\x9cq\xe2\x80\x9d\n", "\"q\"\n"}, options);
  EXPECT_EQ(imported.collection, "***\r\ncaf\x82\r\n***\r\n\"q\"\r\n***\r\n");
  // Both copies are entry 1 of their own texts, the second and the fourth.
  EXPECT_EQ(imported.heard.leftOutEntries, (std::vector<std::string>{"1:1", "1:1"}));
}

TEST(JokeImportTest, ALineARunCannotReadLeavesItsJokeOut) {
  // No width limit is set, so the entry goes because its line of 40,000 bytes cannot be read, not
  // because it is wide. The separator after it must still be recognised, or "ok too" would be lost
  // with it.
  std::string text = "ok\n%\n" + std::string(40000, 'x') + "\n%\nok too\n";
  Imported imported = import({text});
  EXPECT_EQ(imported.collection, "***\r\nok\r\n***\r\nok too\r\n***\r\n");
  EXPECT_EQ(imported.heard.leftOutEntries, (std::vector<std::string>{"2:4"}));
}

// A text that nothing parts is held no further than a joke could reach, however large it is.
TEST(JokeImportTest, AnEntryLargerThanAJokeIsLeftOut) {
  std::string line(70, 'x');
  // Grows by 71 bytes a turn and stops at the first size above kLargestEntry, so it is over the
  // limit by one line at most. Each line is short enough to read, which makes the reason 5 and not
  // 4.
  std::string huge;
  while (huge.size() <= kLargestEntry) huge += line + "\n";
  Imported imported = import({"small\n%\n" + huge + "%\nsmall too\n"});
  EXPECT_EQ(imported.collection, "***\r\nsmall\r\n***\r\nsmall too\r\n***\r\n");
  EXPECT_EQ(imported.heard.leftOutEntries, (std::vector<std::string>{"2:5"}));
}

TEST(JokeImportTest, StrictRefusesTheFirstCharacterToChange) {
  ImportOptions options;
  options.strict = true;
  // Both characters beyond ASCII, the accented e and a box-drawing corner, exist in CP437, so
  // converting them changes nothing a reader sees and strict lets them pass.
  Imported clean = import({"caf\xc3\xa9 \xe2\x95\x94\n"}, options);
  EXPECT_FALSE(clean.refusal);
  Imported refused = import({"fine\n%\nit\xe2\x80\x99s \xe2\x80\x9cx\xe2\x80\x9d\n"}, options);
  ASSERT_TRUE(refused.refusal);
  // Lines count from 1 and include the separator: "fine", "%", then the line with the curly
  // apostrophe. That apostrophe follows "it", hence column 3, and the curly quotes later in the
  // line are not what is reported.
  EXPECT_EQ(refused.refusal->line, 3u);
  EXPECT_EQ(refused.refusal->column, 3u);
}

TEST(JokeImportTest, EachTextIsSummedUp) {
  // In the first text the two "***" lines enclose a single entry of three lines, "a", "%" and "b";
  // the "%" parts nothing there but is still counted. "head" and "tail" lie outside the
  // separators.
  Imported imported = import({"\xef\xbb\xbfhead\n***\na\n%\nb\n***\ntail\n", "plain\n",
                              "\x93no carrier\x94\n", "caf\xc3\xa9\n%\nb\n"});
  // An assertion that stops the test, since the indexing below needs four summaries.
  ASSERT_EQ(imported.summaries.size(), 4u);
  const TextSummary& stars = imported.summaries[0];
  EXPECT_EQ(stars.kind, EntryKind::kStars);
  EXPECT_EQ(stars.entries, 1u);
  EXPECT_TRUE(stars.startedWithMark);
  EXPECT_EQ(stars.set, CharacterSet::kUtf8);  // the mark says so
  EXPECT_EQ(stars.linesBefore, 1u);
  EXPECT_EQ(stars.linesAfter, 1u);
  EXPECT_EQ(stars.percentLines, 1u);  // a fortune file whose first joke holds a line ***?
  EXPECT_TRUE(imported.summaries[1].ascii);
  // Notepad's quotes: Windows-1252, with no option.
  EXPECT_EQ(imported.summaries[2].set, CharacterSet::kWindows1252);
  // The bytes \x93 and \x94 are the curly quotes of Windows-1252 and cannot stand alone in UTF-8;
  // each counts once.
  EXPECT_EQ(imported.summaries[2].evidence.quotesAndDashes(), 2u);
  EXPECT_EQ(imported.summaries[2].windowsQuoteLines, 0u);
  EXPECT_EQ(imported.summaries[3].set, CharacterSet::kUtf8);
  EXPECT_EQ(imported.summaries[3].kind, EntryKind::kPercent);
  // One "%" line gives two entries, because the end of the text closes the last one.
  EXPECT_EQ(imported.summaries[3].entries, 2u);
}

// Two separators with nothing between them and an empty text must not even leave a lone "***"
// behind.
TEST(JokeImportTest, NoJokeWritesNothing) {
  Imported imported = import({"%\n%\n", ""});
  EXPECT_EQ(imported.written, 0u);
  EXPECT_EQ(imported.collection, "");
}

TEST(JokeImportTest, ASourceThatCannotGoBackFails) {
  struct OnceSource : testing::StringSource {
    using StringSource::StringSource;
    // Reading still works and only seeking is refused, as with a pipe. addText must turn that into
    // a RunFailure even for a text of two bytes, rather than carry on from the wrong place.
    bool seek(std::uint64_t) override { return false; }
  } source("a\n");
  std::string out;
  testing::StringSink sink(out);
  Heard heard;
  JokeImport run({}, sink, heard);
  TextSummary summary;
  EXPECT_THROW(run.addText("pipe", source, summary), RunFailure);
}

}  // namespace
}  // namespace gagwit
