/*
 * Table-driven tests that pin down which codes the finder reports in a line, how defusing rewrites
 * that line, and which board and effect are named for a code. A row of the first test goes through
 * a chain: find the codes, check their first bytes against the tables of leads, defuse a copy,
 * then search and defuse that copy again to see that nothing is left. The second test looks at the
 * board and effect of a code instead of its text. The rows share no state, so their order does not
 * matter.
 */
#include "text/acting_codes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gagwit {
namespace {

// The codes of `line` as their text, in order.
std::vector<std::string> codesOf(std::string_view line, CodeFamilies families) {
  // Owning strings rather than views, so the result stays valid after the text behind `line` is
  // changed or gone.
  std::vector<std::string> codes;
  for (const ActingCode& code : actingCodesIn(line, families)) {
    // Codes may overlap, and then each gives its own text: "%CL" read for PCBoard and Renegade
    // together yields "%" and "%CL", both from byte 0.
    codes.emplace_back(line.substr(code.start, code.size));
  }
  return codes;
}

using Codes = std::vector<std::string>;

// Each family's codes are found, and broken so that they show: found no more, the text still
// there but for one space.
TEST(ActingCodesTest, EachFamilysCodesAreFoundAndBroken) {
  const CodeFamilies pcboard = familiesOf(CodeFamily::kPcboard);
  const CodeFamilies mystic = familiesOf(CodeFamily::kMystic);
  const CodeFamilies renegade = familiesOf(CodeFamily::kRenegade);
  // kNone still has a bit of its own, since ENiGMA's % codes are looked for under it; it does not
  // mean an empty set.
  const CodeFamilies enigma = familiesOf(CodeFamily::kNone);
  const CodeFamilies wwiv = familiesOf(CodeFamily::kWwiv);
  // Rows fill these fields by position. Literals with control bytes are split after the escape
  // where a hex digit follows, because "\x03" takes in all hex digits after it: "\x035" would be
  // the one character 0x35, not Ctrl-C and a 5.
  struct Case {
    const char* what;
    std::string line;
    CodeFamilies families;
    // What a single search of the untouched line finds, in order. Codes that appear only once
    // another is broken are not listed: "e@CLS@CLS@e" lists one @CLS@, though two get broken.
    Codes codes;
    // The line once defusing has run to its end. The space goes before the closing "@" of a macro,
    // after the lead of a pipe or per cent code, and before a line command; a dropped code leaves
    // nothing. So "%CL", both a line command and Renegade's code, gets two spaces: " % CL".
    std::string broken;
  } cases[] = {
      {"the joke of the issue",
       "Knock knock @HANGUP@ @EXEC:x@ @TYPE:/etc/passwd@ |DE %BN",
       kEveryFamily,
       {"@HANGUP@", "@EXEC:x@", "@TYPE:/etc/passwd@", "|DE", "%BN"},
       "Knock knock @HANGUP @ @EXEC:x @ @TYPE:/etc/passwd @ | DE % BN"},
      {"PCBoard's in any letter case",
       "@hangup@ @Delay:10@ @poff@ @QOFF@ @beep@ @ENV=PATH@",
       pcboard,
       {"@hangup@", "@Delay:10@", "@poff@", "@QOFF@", "@beep@", "@ENV=PATH@"},
       "@hangup @ @Delay:10 @ @poff @ @QOFF @ @beep @ @ENV=PATH @"},
      {"Synchronet's",
       "@LOGOFF@@EXEC_XTRN:door@@MENU:main@@INCLUDE:x.txt@@WAIT:5@@BPS:300@",
       pcboard,
       {"@LOGOFF@", "@EXEC_XTRN:door@", "@MENU:main@", "@INCLUDE:x.txt@", "@WAIT:5@", "@BPS:300@"},
       "@LOGOFF @@EXEC_XTRN:door @@MENU:main @@INCLUDE:x.txt @@WAIT:5 @@BPS:300 @"},
      {"Synchronet's settings",
       "@SETSTR:x@ and @!x@",
       pcboard,
       {"@SETSTR:x@", "@!x@"},
       "@SETSTR:x @ and @!x @"},
      {"the frame's own tokens inside a joke",
       "@CLS@ then @MORE@ and @PAUSE@",
       pcboard,
       {"@CLS@", "@MORE@", "@PAUSE@"},
       "@CLS @ then @MORE @ and @PAUSE @"},
      {"a line that runs a script", "!script.ppe", pcboard, {"!"}, " !script.ppe"},
      {"a line that shows a menu", "$menu", pcboard, {"$"}, " $menu"},
      {"a line that shows a file", "%/etc/passwd", pcboard, {"%"}, " %/etc/passwd"},
      {"line commands after LFs, where a reader that parts lines at LF alone starts lines",
       "x\n!run.ppe\n$menu a!",
       pcboard,
       {"!", "$"},
       "x\n !run.ppe\n $menu a!"},
      {"harmless text: addresses, prices, per cent",
       "mail sysop@bbs.example, $5, 50% off, a!",
       kEveryFamily,
       {},
       "mail sysop@bbs.example, $5, 50% off, a!"},
      {"an @ macro that is none",
       "@USERS@ and @NAME:x@ @BBS@",
       pcboard,
       {},
       "@USERS@ and @NAME:x@ @BBS@"},
      {"the caller's data, in any letter case",
       "@USER@ @first@ @Phone@ @NETMAIL@ @REALNAME@",
       pcboard,
       {"@USER@", "@first@", "@Phone@", "@NETMAIL@", "@REALNAME@"},
       "@USER @ @first @ @Phone @ @NETMAIL @ @REALNAME @"},
      {"an @ shared between two names", "@x@HANGUP@", pcboard, {"@HANGUP@"}, "@x@HANGUP @"},
      {"Synchronet's Ctrl-A codes that act, dropped; its colours stay",
       "\x01hred\x01,\x01;\x01.\x01\"x.txt\x01Z\x01z end",
       pcboard,
       {"\x01,", "\x01;", "\x01.", "\x01\"", "\x01Z", "\x01z"},
       "\x01hredx.txt end"},
      {"a closing @ that opens another code once the first is broken",
       "e@CLS@CLS@e",
       pcboard,
       {"@CLS@"},
       "e@CLS @CLS @e"},
      {"Mystic's",
       "|DE|DFfile.ans||DI|AO|PA|PN|CL",
       mystic,
       {"|DE", "|DF", "|DI", "|AO", "|PA", "|PN", "|CL"},
       "| DE| DFfile.ans|| DI| AO| PA| PN| CL"},
      {"Mystic's codes are capitals", "|de |Cl", mystic, {}, "|de |Cl"},
      {"Renegade's",
       "%DE %PO %AO %CL %PA %BN",
       renegade,
       {"%DE", "%PO", "%AO", "%CL", "%PA"},
       "% DE % PO % AO % CL % PA %BN"},
      {"ENiGMA's: every % and two capitals",
       "%BN %UN %xy %A",
       enigma,
       {"%BN", "%UN"},
       "% BN % UN %xy %A"},
      {"another family's codes are left", "|CL %CL @HANGUP@", mystic, {"|CL"}, "| CL %CL @HANGUP@"},
      {"a line start of % is Renegade's code too",
       "%CL",
       pcboard | renegade,
       {"%", "%CL"},
       " % CL"},
      {"WWIV's macros, expressions, movements and colours",
       "|@N |@R |@p |@! |{user.name} |{sleep 1500} |{set pause off} |[10C |[2J |[K |#5 |# |12 |7x",
       wwiv,
       {"|@N", "|@R", "|@p", "|@!", "|{user.name}", "|{sleep 1500}", "|{set pause off}", "|[10C",
        "|[2J", "|[K", "|#5", "|#", "|12", "|7"},
       "| @N | @R | @p | @! | {user.name} | {sleep 1500} | {set pause off} | [10C | [2J | [K | #5 "
       "| # | 12 | 7x"},
      {"WWIV's codes of control bytes, dropped: Ctrl-C and a colour, Ctrl-O and two, Ctrl-L",
       "a\x03"
       "5b\x0f"
       "xNc\x0c"
       "d\x03",
       wwiv,
       {"\x03"
        "5",
        "\x0f"
        "xN",
        "\x0c"},
       "abcd\x03"},
      {"WWIV's text: a pipe before no code, an expression never closed, a movement of no kind",
       "|| |x |[5H |[x |{no close a|",
       wwiv,
       {},
       "|| |x |[5H |[x |{no close a|"},
      {"a code's bytes start no other on WWIV", "|@|1 \x03|7", wwiv, {"|@|", "\x03|"}, "| @| 1 7"},
      {"pipe colours 00 to 23 on Synchronet",
       "|00|07|15|23|24|7 |99",
       pcboard,
       {"|00", "|07", "|15", "|23"},
       "| 00| 07| 15| 23|24|7 |99"},
      {"pipe colours on Mystic", "|07 text |16", mystic, {"|07", "|16"}, "| 07 text | 16"},
      {"no pipe colours on Renegade or ENiGMA", "|07 |12", renegade | enigma, {}, "|07 |12"},
  };
  for (const Case& test : cases) {
    // Names the row in a failure message, since all rows fail at the same few lines.
    SCOPED_TRACE(test.what);
    EXPECT_EQ(codesOf(test.line, test.families), test.codes);
    // The table of the bytes that start codes names the first byte of each: a line without them
    // is passed over by the line readers, the import and the finder alike.
    for (const ActingCode& code : actingCodesIn(test.line, test.families)) {
      // The test for 0 comes first so that start - 1 cannot wrap round. In "x\n!run.ppe" the code
      // starts at byte 2 and byte 1 is the LF, so it counts as starting a line.
      bool startsLine = code.start == 0 || test.line[code.start - 1] == '\n';
      // "!" and "$" are commands only at a line's start, so they pass only there; the other leads
      // pass wherever they stand.
      EXPECT_TRUE(startsCode(test.line[code.start]) ||
                  (startsLine && startsWithCommand(test.line.substr(code.start))))
          << code.start;
    }
    // Checked one way only: a line without codes may still hold a lead, as "50% off" does, and the
    // quick test may then say yes.
    if (!test.codes.empty()) {
      EXPECT_TRUE(mayHoldActingCode(test.line));
    }
    // Defusing edits the string in place and the row is const, so it works on a copy.
    std::string line = test.line;
    // At least, not exactly: breaking a code can free another. On WWIV "|@|1 \x03|7" lists two
    // codes, but breaking "|@|" leaves "|1", which is broken in turn, making three.
    EXPECT_GE(defuseActingCodes(line, test.families), test.codes.size());
    EXPECT_EQ(line, test.broken);
    EXPECT_EQ(codesOf(line, test.families), Codes{});
    // A second run changes nothing, so text that is defused twice gains no further spaces.
    EXPECT_EQ(defuseActingCodes(line, test.families), 0u);
  }
}

TEST(ActingCodesTest, EachCodeSaysWhatItDoes) {
  // The last "|" has nothing after it and is no code, hence two codes and not three.
  std::vector<ActingCode> codes = actingCodesIn("@TYPE:/etc/passwd@ |DF x|", kEveryFamily);
  // ASSERT ends the test here on a wrong count, before the indexing below could read past the
  // vector.
  ASSERT_EQ(codes.size(), 2u);
  EXPECT_EQ(codes[0].board, "Synchronet");
  EXPECT_EQ(codes[0].effect, "shows that file to every caller");
  EXPECT_EQ(codes[1].board, "Mystic");
  EXPECT_EQ(codes[1].effect, "shows the file it names");

  // One code and one family a row, because the same text can belong to different boards: "|07" is
  // Synchronet's under kPcboard, Mystic's under kMystic and WWIV's under kWwiv.
  struct Case {
    std::string line;
    CodeFamily family;
    std::string_view board;
    std::string_view effect;
  } cases[] = {
      {"|07", CodeFamily::kPcboard, "Synchronet", "changes the joke's colour"},
      {"@USER@", CodeFamily::kPcboard, "PCBoard and Synchronet", "prints the caller's data"},
      {"|07", CodeFamily::kMystic, "Mystic", "changes the joke's colour"},
      {"|07", CodeFamily::kWwiv, "WWIV", "changes the joke's colour"},
      {"\x03"
       "4",
       CodeFamily::kWwiv, "WWIV", "changes the joke's colour"},
      {"|@N", CodeFamily::kWwiv, "WWIV", "prints the caller's data"},
      {"|@p", CodeFamily::kWwiv, "WWIV", "prints the caller's data"},
      {"\x0f"
       "xR",
       CodeFamily::kWwiv, "WWIV", "prints the caller's data"},
      {"|@Y", CodeFamily::kWwiv, "WWIV", "prints the board's data"},
      {"|@!", CodeFamily::kWwiv, "WWIV", "pauses for a key"},
      {"|{pausescr}", CodeFamily::kWwiv, "WWIV", "pauses for a key"},
      {"|{ sleep 1500}", CodeFamily::kWwiv, "WWIV", "holds the caller's screen"},
      {"|{set pause off}", CodeFamily::kWwiv, "WWIV", "changes the caller's settings"},
      {"|{user.name}", CodeFamily::kWwiv, "WWIV", "prints the caller's data"},
      {"|[2J", CodeFamily::kWwiv, "WWIV", "clears the caller's screen"},
      {"\x0c", CodeFamily::kWwiv, "WWIV", "clears the caller's screen"},
      {"|[3;4H", CodeFamily::kWwiv, "WWIV", "moves the cursor"},
      {"%UN", CodeFamily::kNone, "ENiGMA 1/2",
       "is replaced with the board's own text, which overwrites the text after it"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.line);
    codes = actingCodesIn(test.line, familiesOf(test.family));
    // A wrong count leaves the whole test, not just this row, so later rows go unchecked until it
    // is right.
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_EQ(codes[0].board, test.board);
    EXPECT_EQ(codes[0].effect, test.effect);
  }
}

}  // namespace
}  // namespace gagwit
