// Runs of the built gagwit-check in a fresh folder: its report, its exit status, and that it
// writes nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "os/paths.h"
#include "testing/check_fixture.h"
#include "testing/faulty_run.h"
#include "testing/fixtures.h"
#include "testing/test_process.h"

namespace gagwit {
namespace {

using testing::crlf;
using testing::listFolder;
using testing::readFile;
using testing::RunResult;
using testing::TempDir;
using testing::writeFile;

// A collection with nothing to warn about, for the tests whose point lies elsewhere. Its three
// separators close two jokes, the number the reports give.
const std::string kJokes = crlf({"***", "one", "***", "two", "***"});
// The counterpart of kJokes: six lines that raise no warning, for the cases whose fault is in the
// collection.
const std::string kConfig = crlf({"Joke", "jokes.dat", "grey", "grey", "joke.ans", "joke.txt"});
// How the check has a mended collection put in place on this system.
const std::string kPutInPlace = replaceAdvice("jokes.dat.new", "jokes.dat");

using CheckTest = testing::CheckFixture;

// The one test that compares a report whole, so a line added, dropped or moved shows here, while
// the tables below look for single lines.
TEST_F(CheckTest, AGoodConfigurationGetsAReportAndNothingIsWritten) {
  writeConfig({"Joke", "jokes.dat", "bright white", "yellow", "joke.ans", "joke.txt"});
  writeFile(dir / "jokes.dat", kJokes);
  // Gives the two display files different states in one report: joke.txt exists but holds no
  // bulletin frame, so it "shows none", and joke.ans is not there, so a run would create it.
  writeFile(dir / "joke.txt", "an earlier bulletin\r\n");
  RunResult result = check();
  EXPECT_EQ(result.status, 0);
  // Where names ignore case, they are opened as written.
  std::string found = testing::namesIgnoreCase() ? "GAGWIT.CFG" : "gagwit.cfg";
  // The file was written a moment ago, so its time differs in every run of the test and is masked
  // as DATE before the comparison.
  std::string report = testing::withTimesMasked(result.out);
  EXPECT_EQ(report, "Configuration file: GAGWIT.CFG, found as " + found +
                        "\n"
                        "Title colour: BRIGHT WHITE, ESC[1;37;40m\n"
                        "Joke colour: YELLOW, ESC[1;33;40m\n"
                        "Joke data file: jokes.dat, found as jokes.dat: 2 jokes\n"
                        "Colour display file: joke.ans, not there yet: a run creates it as "
                        "joke.ans\n"
                        "Plain display file: joke.txt, found as joke.txt: shows none of "
                        "the collection's jokes (an older collection, or edited by hand), "
                        "written DATE\n"
                        "A run would succeed.\n");
}

// Each case writes a configuration and a collection, then looks for certain lines in the report.
// Many come in pairs around a limit: 12 lines and 13, 79 columns and 80. A change that moves a
// limit by one breaks one half of its pair.
TEST_F(CheckTest, WarningsAndFailuresSayWhatIsWrong) {
  struct Case {
    const char* comment;
    // Held as bytes and not as lines, so that a case can spoil the line ends or put a byte-order
    // mark in front. Six names that end in LF alone are reported as "1 line", because only CR LF
    // ends a line of the configuration.
    std::string config;
    // The bytes of jokes.dat. Tabs count to the next multiple of eight: nine tabs reach column 72
    // and seven letters end at 79, which fits, while ten tabs and eight letters end at 88. In the
    // case with a Ctrl-Z, one joke stands before it and two after, so the report counts 1 joke and
    // says that 2 never come up.
    std::string jokes;
    // 0 where a run would succeed, with or without warnings, and 1 where it would fail. The status
    // under --strict is worked out from it below, so it is not listed.
    int status;
    std::vector<std::string> said;  // lines the report holds
    std::string spare = {};         // a file put beside the display files first, when not empty
    // What is passed on the command line. The files are written under their usual names in any
    // case, so "none.cfg" is a name that nothing stands under.
    std::string argument = "gagwit.cfg";
  } cases[] = {
      {"a typo in a colour",
       crlf({"Joke", "jokes.dat", "Yelow", "grey ", "joke.ans", "joke.txt"}),
       kJokes,
       0,
       {"Warning: line 3 (the title's colour) names no colour of the table: \"YELOW\"; did you "
        "mean YELLOW?",
        "Warning: line 4 (the jokes' colour) names no colour of the table: \"GREY \", with spaces "
        "around it; did you mean GREY?"}},
      {"swapped display files and a space after a name",
       crlf({"Joke", "jokes.dat", "grey", "grey", "joke.asc", "joke.ans "}),
       kJokes,
       0,
       {"Warning: line 6 has spaces around the file name \"joke.ans \"; they are part of the name",
        "Warning: lines 5 and 6 look swapped: line 5 names the colour file (.ans), line 6 the "
        "plain file (.asc)"}},
      {"a byte-order mark",
       "\xef\xbb\xbf" + crlf({"Joke", "jokes.dat", "grey", "grey", "a", "b"}),
       kJokes,
       0,
       {"Warning: the configuration starts with a byte-order mark, which becomes part of the "
        "title; save it without one"}},
      {"LF line ends",
       "Joke\njokes.dat\ngrey\ngrey\njoke.ans\njoke.txt\n",
       kJokes,
       1,
       {"File Not Found! - GAGWIT.CFG",
        "A run would fail: 1 line; a configuration has six lines ending in CR LF; the lines end in "
        "LF only: convert the file to CR LF line ends, for example with unix2dos."}},
      {"five lines",
       crlf({"Joke", "jokes.dat", "grey", "grey", "joke.ans"}),
       kJokes,
       1,
       {"File Not Found! - GAGWIT.CFG",
        "A run would fail: 5 lines; a configuration has six lines ending in CR LF."}},
      {"no data file",
       crlf({"Joke", "none.dat", "grey", "grey", "joke.ans", "joke.txt"}),
       kJokes,
       1,
       {"No Joke Data file Found!", "Joke data file: none.dat, not found from the folder ",
        "A run would fail: No such file or directory; names in the configuration are looked up "
        "from the folder a run starts in, not from the configuration's folder."}},
      {"another program's separators",
       crlf({"Joke", "jokes.dat", "grey", "grey", "joke.ans", "joke.txt"}),
       crlf({"%", "one", "%", "two", "%"}),
       1,
       {"No Jokes in data file! - jokes.dat",
        "A run would fail: 0 separator lines; jokes stand between lines of exactly *** ending in "
        "CR LF; lines of % look like another program's separators: if it is a fortune file, "
        "mend it with gagwit-import -o jokes.dat.new jokes.dat, then " +
            kPutInPlace + "."}},
      {"a line too long in the first joke",
       crlf({"Joke", "jokes.dat", "grey", "grey", "joke.ans", "joke.txt"}),
       crlf({"***", std::string(32767, 'x'), "***", "short joke", "***"}),
       1,
       {"No Jokes in data file! - jokes.dat",
        "A run would fail: 1 separator line; jokes stand between lines of exactly *** ending in "
        "CR LF; line 2 is longer than 32766 bytes, and a run counts no further."}},
      {"a missing display folder",
       crlf({"Joke", "jokes.dat", "grey", "grey", "joke.ans", "nodir/joke.txt"}),
       kJokes,
       1,
       {"Cannot write Display file! - nodir/joke.txt: No such file or directory"}},
      {"a display file that is an input",
       crlf({"Joke", "jokes.dat", "grey", "grey", "JOKES.DAT", "joke.txt"}),
       kJokes,
       1,
       {"Display file is an input file! - JOKES.DAT"}},
      {"lines a run shows badly",
       crlf({"Joke", "jokes.dat", "grey", "grey", "joke.ans", "joke.txt"}),
       crlf({"a header", "***", "*** ", std::string(90, 'w'),
             "***",      "1",   "2",    "3",
             "4",        "5",   "6",    "7",
             "8",        "9",   "10",   "11",
             "12",       "13",  "***",  "an unfinished joke"}),
       0,
       {"Note: 1 line of text before the first *** line: a header, never shown",
        "Warning: 1 line of text after the last *** line, never shown",
        "Warning: 1 line (3) looks like a separator but is not exactly ***; it shows as a joke "
        "line",
        "Warning: 1 joke (2) is taller than 12 lines, too tall for one screen",
        "Warning: 1 joke (1) has lines wider than 79 columns",
        "A run would succeed, with the warnings above."}},
      {"a joke of 12 lines fits the screen, one of 13 does not",
       crlf({"Joke", "jokes.dat", "grey", "grey", "joke.ans", "joke.txt"}),
       crlf({"***", "1", "2", "3", "4", "5", "6", "7", "8", "9",  "10", "11", "12", "***",
             "1",   "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "***"}),
       0,
       {"Warning: 1 joke (2) is taller than 12 lines, too tall for one screen"}},
      {"a line of 79 columns fits the screen, one of 80 does not",
       crlf({"Joke", "jokes.dat", "grey", "grey", "joke.ans", "joke.txt"}),
       crlf({"***", std::string(79, 'w'), "***", std::string(80, 'w'), "***"}),
       0,
       {"Warning: 1 joke (2) has lines wider than 79 columns"}},
      {"tabs near the start of a short line: nine and seven letters fit, ten and eight do not",
       crlf({"Joke", "jokes.dat", "grey", "grey", "joke.ans", "joke.txt"}),
       crlf({"***", std::string(9, '\t') + "letters", "***", std::string(10, '\t') + "eightchr",
             "***"}),
       0,
       {"Warning: 1 joke (2) has lines wider than 79 columns"}},
      {"a plain display file named as a colour file",
       crlf({"Joke", "jokes.dat", "grey", "grey", "joke.col", "joke.ans"}),
       kJokes,
       0,
       {"Warning: lines 5 and 6 look swapped: line 5 names the colour file (.ans), line 6 the "
        "plain file (.asc)"}},
      {"a colour name two edits away",
       crlf({"Joke", "jokes.dat", "yelo", "grey", "joke.ans", "joke.txt"}),
       kJokes,
       0,
       {"Warning: line 3 (the title's colour) names no colour of the table: \"YELO\"; did you "
        "mean YELLOW?"}},
      {"a spare file beside a display file",
       crlf({"Joke", "jokes.dat", "grey", "grey", "joke.ans", "joke.txt"}),
       kJokes,
       0,
       {"Warning: 1 file beside joke.txt left by runs that ended before their cleanup; a later "
        "run removes them once they are an hour old"},
       ".joke.txt.99999-0.gagwit-new"},
      {"a joke data file saved with LF line ends",
       kConfig,
       "***\none\n***\ntwo\n***\n",
       1,
       {"No Jokes in data file! - jokes.dat",
        "A run would fail: 0 separator lines; jokes stand between lines of exactly *** ending in "
        "CR LF; 3 lines of *** end in LF only: mend it with gagwit-import -o jokes.dat.new "
        "jokes.dat, then " +
            kPutInPlace + "."}},
      {"another program's separators, with LF line ends",
       kConfig,
       "%\none\n%\ntwo\n%\n",
       1,
       {"A run would fail: 0 separator lines; jokes stand between lines of exactly *** ending in "
        "CR LF; lines of % look like another program's separators: if it is a fortune file, "
        "mend it with gagwit-import -o jokes.dat.new jokes.dat, then " +
        kPutInPlace + "."}},
      {"one separator of a CR LF file ending in LF only",
       kConfig,
       crlf({"***", "one", "***"}) + "two\n***\nthree\r\n***\r\n",
       0,
       {"Warning: 1 line of *** (5) ends in LF only, and a run takes no such line for a "
        "separator; mend it with gagwit-import -o jokes.dat.new jokes.dat, then " +
        kPutInPlace + " (unix2dos converts the line ends too)"}},
      {"a lone LF inside a joke",
       kConfig,
       crlf({"***", "one\ntwo", "***"}),
       0,
       {"Warning: 1 line (2) holds an LF with no CR before it; a run passes it to the display "
        "files as it is, and a caller's terminal goes down a line there without going back to "
        "its start; end the line with CR LF"}},
      {"a byte-order mark before the first separator",
       kConfig,
       "\xef\xbb\xbf" + crlf({"***", "one", "***", "two", "***"}),
       0,
       {"Warning: the file starts with a byte-order mark, which hides its first *** line: the "
        "first joke is never shown; save the file without one, or mend it with gagwit-import -o "
        "jokes.dat.new jokes.dat, then " +
            kPutInPlace,
        "Note: 2 lines of text before the first *** line: a header, never shown",
        "Joke data file: jokes.dat, found as jokes.dat: 1 joke"}},
      {"a byte-order mark before a header",
       kConfig,
       "\xef\xbb\xbf" + crlf({"My jokes", "***", "one", "***"}),
       0,
       {"Warning: the file starts with a byte-order mark, which a run takes for text of its "
        "first line; save the file without one, or mend it with gagwit-import -o jokes.dat.new "
        "jokes.dat, then " +
        kPutInPlace}},
      {"UTF-8 text",
       kConfig,
       crlf({"***", "Caf\xc3\xa9", "***", "\xe2\x80\x9cNo carrier\xe2\x80\x9d", "***",
             "\xc9\xcd\xbb CP437", "***"}),
       0,
       {"Warning: 2 jokes (1, 2) are in UTF-8 text, which a caller's CP437 terminal shows "
        "garbled; mend it with gagwit-import --from=utf-8 -o jokes.dat.new jokes.dat, then " +
        kPutInPlace + " (iconv -f UTF-8 -t CP437//TRANSLIT converts it too)"}},
      {"codes a BBS acts on, in a joke and in the title",
       crlf({"Jokes @HANGUP@", "jokes.dat", "grey", "grey", "joke.ans", "joke.txt"}),
       crlf({"@HANGUP@ in a header", "***", "Knock knock", "@EXEC:x@ @TYPE:/etc/passwd@ |DE %BN",
             "***", "%/etc/passwd", "mail sysop@bbs.example, 50% off", "***", "@HANGUP@ after"}),
       0,
       {"Warning: line 1, the title: \"@HANGUP@\" - on PCBoard and Synchronet it disconnects the "
        "caller",
        "Warning: joke 1, line 2: \"@EXEC:x@\" - on Synchronet it runs that module",
        "Warning: joke 1, line 2: \"@TYPE:/etc/passwd@\" - on Synchronet it shows that file to "
        "every caller",
        "Warning: joke 2, line 1: \"%\" - on PCBoard it shows the file the line names",
        "Warning: the codes above: a caller's BBS acts on them instead of showing them; mend it "
        "with gagwit-import -o jokes.dat.new jokes.dat, then " +
            kPutInPlace + ", which breaks each with a space"}},
      {"a line command after a lone LF, in the title and in a joke",
       crlf({"Title\n!run.ppe", "jokes.dat", "grey", "grey", "joke.ans", "joke.txt"}),
       crlf({"***", "one", "x\n%C:\\AUTOEXEC.BAT", "***"}),
       0,
       {"Warning: line 1 holds an LF with no CR before it, where a caller's terminal goes down a "
        "line; remove it from the line (a converter of line ends would part the line in two, and "
        "the configuration's lines after it would move) [lf-line-end]",
        "Warning: line 1, the title, after its LF: \"!\" - on PCBoard it runs the script the line "
        "names [acting-code]",
        "Warning: joke 1, line 2, after its LF: \"%\" - on PCBoard it shows the file the line "
        "names [acting-code]"}},
      {"a title in UTF-8",
       crlf({"Caf\xc3\xa9 du jour", "jokes.dat", "grey", "grey", "joke.ans", "joke.txt"}),
       kJokes,
       0,
       {"Warning: line 1, the title, is UTF-8 text, which a caller's CP437 terminal shows "
        "garbled; write it in plain ASCII, or save the configuration in CP437"}},
      {"a title with Windows-1252 quotes",
       crlf({"Sam\x92s jokes", "jokes.dat", "grey", "grey", "joke.ans", "joke.txt"}),
       kJokes,
       0,
       {"Warning: line 1, the title, holds Windows-1252 curly quotes, which a caller's CP437 "
        "terminal shows as letters; write straight quotes there"}},
      {"Windows-1252 quotes, as Notepad's ANSI",
       kConfig,
       crlf({"***", "\x93No carrier\x94", "***", "It\x92s", "***", "K\x94ln", "***"}),
       0,
       {"Warning: 2 jokes (1, 2) hold Windows-1252 curly quotes, as Notepad saves them as "
        "\"ANSI\", which a caller's CP437 terminal shows as letters (an opening double quote as "
        "an o with a circumflex, a closing one as an o with a diaeresis); mend it with "
        "gagwit-import --from=windows-1252 -o jokes.dat.new jokes.dat, then " +
        kPutInPlace}},
      {"a control byte",
       kConfig,
       crlf({"***", "ring\x07", "***", "\x1b[1mbold\x1b[0m\tand tab", "***"}),
       0,
       {"Warning: 1 joke (1) holds control bytes other than ESC and tab, which a caller's "
        "terminal may act on; remove them",
        "Warning: 1 joke (2) holds escape sequences (ESC), which the plain display file carries as "
        "they are to callers without ANSI, who see them as text; keep them out of the jokes, or "
        "have the board send callers the colour file alone [escape-codes]"}},
      {"two files joined, a Ctrl-Z between them",
       kConfig,
       crlf({"***", "a", "***"}) + "\x1a" + crlf({"***", "b", "***", "c", "***"}),
       0,
       {"Warning: a Ctrl-Z stands before the end of the file, where a run stops reading, so 2 "
        "jokes after it never come up; remove it (files joined with COPY keep one between "
        "them)",
        "Joke data file: jokes.dat, found as jokes.dat: 1 joke"}},
      {"a Ctrl-Z at the very end is fine", kConfig, kJokes + "\x1a", 0, {"A run would succeed."}},
      {"the same joke twice",
       kConfig,
       crlf({"***", "same", "***", "other", "***", "same", "***", "other", "***", "last", "***"}),
       0,
       {"Warning: 2 jokes (3, 4) repeat an earlier joke byte for byte; remove the copies"}},
      {"a title too wide",
       crlf({std::string(85, 't'), "jokes.dat", "grey", "grey", "joke.ans", "joke.txt"}),
       kJokes,
       0,
       {"Warning: line 1, the title, is 85 columns wide; a screen shows 79 without wrapping"}},
      {"a colour name with no near match",
       crlf({"Joke", "jokes.dat", "orange", "grey", "joke.ans", "joke.txt"}),
       kJokes,
       0,
       {"Warning: line 3 (the title's colour) names no colour of the table: \"ORANGE\"; the "
        "table's names are BRIGHT RED, BRIGHT GREEN, YELLOW, BRIGHT BLUE, MAGENTA, BRIGHT CYAN, "
        "BRIGHT WHITE, BRIGHT GREY, RED, GREEN, BROWN, BLUE, PURPLE, CYAN, GREY"}},
      {"colour names that a table's name holds, or that hold one",
       crlf({"Joke", "jokes.dat", "white", "dark grey", "joke.ans", "joke.txt"}),
       kJokes,
       0,
       {"Warning: line 3 (the title's colour) names no colour of the table: \"WHITE\"; did you "
        "mean BRIGHT WHITE?",
        "Warning: line 4 (the jokes' colour) names no colour of the table: \"DARK GREY\"; did "
        "you mean GREY?"}},
      {"a header alone is a note, not a warning",
       kConfig,
       crlf({"My jokes, one a day", "***", "one", "***"}),
       0,
       {"Note: 1 line of text before the first *** line: a header, never shown",
        "A run would succeed."}},
      {"a missing configuration",
       kConfig,
       kJokes,
       1,
       {"Configuration file: NONE.CFG, not found from the folder ",
        "A run would fail: No such file or directory; a run looks the name up from the folder "
        "it starts in."},
       {},
       "none.cfg"},
  };
  // All cases share one folder, and both input files are overwritten at the start of each, so no
  // case sees the content of the one before. What a case adds beyond those two has to be removed
  // at its end.
  for (const Case& test : cases) {
    SCOPED_TRACE(test.comment);
    writeFile(dir / "gagwit.cfg", test.config);
    writeFile(dir / "jokes.dat", test.jokes);
    // The name has to be one that runs give their own unfinished files, or the check does not
    // count it; the content does not matter.
    if (!test.spare.empty()) writeFile(dir / test.spare, "x");
    RunResult result = check({test.argument});
    EXPECT_EQ(result.status, test.status) << result.out;
    // A case lists the lines it is about, not the whole report, so further warnings in the same
    // report do not fail it.
    for (const std::string& line : test.said) {
      EXPECT_NE(result.out.find(line), std::string::npos) << line << "\n" << result.out;
    }
    // With --strict, warnings have a status of their own; notes do not.
    bool warned = result.out.find("\nWarning: ") != std::string::npos;
    // The newline in front of "Warning: " keeps a mention of the word inside another line from
    // counting as a warning.
    RunResult strict = check({"--strict", test.argument});
    // A status of 0 with a warning becomes 3, 0 with a note alone stays 0, and a failure stays 1
    // even where warnings stand beside it.
    EXPECT_EQ(strict.status, test.status == 0 && warned ? 3 : test.status);
    // --strict changes the status and nothing else: the report must be the same to the byte.
    EXPECT_EQ(strict.out, result.out);
    // Left behind, the file would add its warning to the reports of the later cases and turn their
    // status under --strict into 3.
    if (!test.spare.empty()) std::filesystem::remove(dir / test.spare);
  }
}

// Whether `checked` says what `run` met: success where it succeeded, and otherwise the run's own
// message.
void expectSameVerdict(const RunResult& checked, const RunResult& run) {
  // The statuses must be equal, not merely both nonzero, so the check has to end with the very
  // number the run ends with.
  EXPECT_EQ(checked.status, run.status) << checked.out << run.err;
  // The run's message, whole: a long one goes on past its first line, naming the file there.
  EXPECT_EQ(run.status != 0, !run.err.empty());
  // A run that succeeds has an empty standard error, and finding an empty string proves nothing,
  // so the search is made for failures alone.
  if (run.status != 0) {
    // Searched for and not compared, because the check's report has its own lines before and after
    // the message.
    EXPECT_NE(checked.out.find(run.err), std::string::npos) << checked.out << run.err;
  }
}

// Each setup is checked, then run, by this user and by one who may write nothing there: the
// check says a run would succeed where the run succeeds, and otherwise shows the run's message.
TEST_F(CheckTest, PredictsTheRunsVerdict) {
  // A case names no expected status or message: what the real run does is the expectation. A new
  // case therefore needs just its setup.
  struct Case {
    const char* comment;
    std::vector<std::string> config;  // empty: the configuration is `argument`
    // Changed by the one case that has no configuration of its own and reads a device that never
    // ends instead.
    std::string argument = "gagwit.cfg";
    std::vector<std::string> options = {};  // before the argument, for both programs
    // Put where a run wants to make a rotation or lock file, so that it meets a folder there. With
    // two of them, or with one beside another fault, the case shows that the check meets the
    // obstacles in the order the run does, since the message must be the same one.
    std::vector<std::string> folders = {};  // made where a run's files go, for this case only
  };
  // For the cases where the fault lies in the options or the folder and not in the configuration.
  const std::vector<std::string> good = {"Joke", "jokes.dat", "grey",
                                         "grey", "joke.ans",  "joke.txt"};
  // A vector and not an array, because the FIFO and link cases are added below only where the
  // system can make such files.
  std::vector<Case> cases = {
      {"a good configuration", {"Joke", "jokes.dat", "grey", "grey", "joke.ans", "joke.txt"}},
      {"a folder named as the colour file",
       {"Joke", "jokes.dat", "grey", "grey", "folder", "joke.txt"}},
      {"a missing display folder",
       {"Joke", "jokes.dat", "grey", "grey", "joke.ans", "nodir/joke.txt"}},
      {"a missing folder of both display files",
       {"Joke", "jokes.dat", "grey", "grey", "nodir/x.ans", "nodir/x.asc"}},
      {"names in capitals, found in lower case",
       {"Joke", "JOKES.DAT", "grey", "grey", "JOKE.ANS", "JOKE.TXT"}},
      {"too few jokes", {"Joke", "few.dat", "grey", "grey", "joke.ans", "joke.txt"}},
      {"a long line in the first joke",
       {"Joke", "longfirst.dat", "grey", "grey", "joke.ans", "joke.txt"}},
      {"a long line in a later joke",
       {"Joke", "longlater.dat", "grey", "grey", "joke.ans", "joke.txt"}},
      {"endless input as the configuration", {}, testing::deviceName()},
      {"--no-repeat", good, "gagwit.cfg", {"--no-repeat"}},
      {"--no-repeat, the rotation file a folder",
       good,
       "gagwit.cfg",
       {"--no-repeat"},
       {"joke.txt.rotation"}},
      {"--no-repeat, the rotation file and a lock file folders",
       good,
       "gagwit.cfg",
       {"--no-repeat"},
       {"joke.txt.rotation", ".joke.ans.gagwit-lock"}},
      {"a lock file a folder", good, "gagwit.cfg", {}, {".joke.ans.gagwit-lock"}},
      {"a display name with a slash at its end, of a file",
       {"Joke", "jokes.dat", "grey", "grey", "joke.ans", "jokes.dat/"}},
      {"a display name with a slash at its end, of nothing",
       {"Joke", "jokes.dat", "grey", "grey", "joke.ans", "none.txt/"}},
      {"a lock file and a display file folders",
       {"Joke", "jokes.dat", "grey", "grey", "folder", "joke.txt"},
       "gagwit.cfg",
       {},
       {".joke.txt.gagwit-lock"}},
  };
  // Stands in for a display file in two of the cases, so it must outlive them all; the per-case
  // cleanup does not touch it.
  testing::makeFolder(dir / "folder");
  writeFile(dir / "jokes.dat", kJokes);
  // One separator and no second one to close the joke, so the collection holds no joke a run could
  // show.
  writeFile(dir / "few.dat", crlf({"***", "one"}));
  // One byte more than the 32766 that a line may have.
  const std::string longLine(32767, 'x');
  // The long line comes after one separator, before the first joke is closed, so no joke has been
  // counted when the counting stops.
  writeFile(dir / "longfirst.dat", crlf({"***", longLine, "***", "short joke", "***"}));
  // Here two separators and a whole joke stand before the long line. Both programs must draw the
  // same conclusion from a collection that breaks off after a good beginning.
  writeFile(dir / "longlater.dat", crlf({"***", "short joke", "***", longLine, "***"}));
  // Opening a FIFO for writing can block until a reader comes, so the check has to tell by its
  // type what stands there, and neither program may hang.
  if (testing::makeFifo(dir / "pipe.ans")) {
    cases.push_back({"a FIFO named as the colour file, where a run would wait",
                     {"Joke", "jokes.dat", "grey", "grey", "pipe.ans", "joke.txt"}});
  }
  // The two names differ and their target does not exist, so neither comparing the names nor
  // looking at an existing file shows that both lead to same.txt. The links have to be followed to
  // the name they would create.
  if (testing::makeSymbolicLink("same.txt", dir / "a.lnk") &&
      testing::makeSymbolicLink("same.txt", dir / "b.lnk")) {
    cases.push_back({"two links to one file not there yet",
                     {"Joke", "jokes.dat", "grey", "grey", "a.lnk", "b.lnk"}});
  }
  for (const Case& test : cases) {
    SCOPED_TRACE(test.comment);
    // For the case without a configuration the file of the previous case stays in place; it is not
    // read, as the argument names the device.
    if (!test.config.empty()) writeFile(dir / "gagwit.cfg", crlf(test.config));
    // Made after the previous case has been cleared away and before either program starts, since
    // both must meet the same folders.
    for (const std::string& folder : test.folders) {
      std::filesystem::remove(dir / folder);  // a lock file an earlier run left
      testing::makeFolder(dir / folder);
    }
    std::vector<std::string> arguments = test.options;
    // The options go first and the name last, and both programs get the very same words.
    arguments.push_back(test.argument);
    expectSameVerdict(check(arguments), testing::runBinary(dir.path(), arguments));
    // Removes what a successful run wrote, so that the next runs again meet display files that are
    // not there yet. same.txt is where the two links lead. remove takes a name that does not exist
    // without an error, which is the usual case after a failed run.
    for (const char* name : {"joke.ans", "joke.txt", "same.txt", "joke.txt.rotation"})
      std::filesystem::remove(dir / name);
    // And as a user who may write nothing here.
    if (testing::canRunAsOthers()) {
      SCOPED_TRACE("as nobody");
      const testing::Account nobody = {65534, 65534, {65534}};
      // The last argument, true, asks for gagwit-check; without it the same call starts gagwit.
      // Both run as the same user in the same folder, so a difference in the verdict comes from
      // the programs.
      expectSameVerdict(testing::runBinaryAs(nobody, dir.path(), arguments, true),
                        testing::runBinaryAs(nobody, dir.path(), arguments));
    }
    // A lock folder left here would make the runs of later cases fail on it. remove_all also
    // accepts a folder that is gone already.
    for (const std::string& folder : test.folders) std::filesystem::remove_all(dir / folder);
  }
}

// A lock file that no lock can be taken on is named by both programs, with what it is; the run
// locks nothing else in its place, and writes nothing.
TEST_F(CheckTest, ALockFileThatCannotBeLockedIsNamedByBoth) {
  writeFile(dir / "jokes.dat", kJokes);
  writeFile(dir / "gagwit.cfg", kConfig);
  // The target of the link case. Its content is compared at the end to show that neither program
  // opened the lock through the link and wrote to the file behind it.
  writeFile(dir / "elsewhere", "kept");
  struct Case {
    const char* comment;
    // Makes the obstacle at the path given. A case whose maker returns false is passed over, not
    // failed.
    std::function<bool(const std::string&)> make;  // false where this system cannot
    // The words both programs use for this kind of file. They stand twice in the check's report,
    // once in the run's message and once in the explanation after it.
    std::string reason;
  } cases[] = {
      {"a folder",
       [](const std::string& lock) {
         testing::makeFolder(lock);
         return true;
       },
       "Is a directory"},
      {"a FIFO", [](const std::string& lock) { return testing::makeFifo(lock); },
       "a FIFO or a socket, not a file"},
      {"a link to a file",
       [](const std::string& lock) { return testing::makeSymbolicLink("elsewhere", lock); },
       "a symbolic link, not a file"},
      {"a link to nothing",
       [](const std::string& lock) { return testing::makeSymbolicLink("nothing", lock); },
       "a symbolic link, not a file"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.comment);
    // The lock file of the colour display file alone is blocked; the plain file's stays free, so a
    // run that went on in spite of the failure could write there.
    std::string lock = dir / ".joke.ans.gagwit-lock";
    if (!test.make(lock)) continue;
    // The message names the lock file and not joke.ans, since the lock file is what has to be
    // removed.
    std::string message = testing::shown("Cannot write Display file! - ",
                                         ".joke.ans.gagwit-lock: cannot lock it: " + test.reason);
    RunResult checked = check();
    EXPECT_EQ(checked.status, 1);
    // The two parts are searched for as one string, so the explanation must follow the message
    // directly, with nothing between them.
    EXPECT_NE(checked.out.find(message + "A run would fail: cannot lock it: " + test.reason +
                               "; the lock file holds nothing, and a run makes it again where "
                               "it is missing, so it may be removed.\n"),
              std::string::npos)
        << checked.out;
    RunResult ran = testing::runBinary(dir.path(), {"gagwit.cfg"});
    EXPECT_EQ(ran.status, 1);
    // Compared whole: the run says this one thing and adds no second message about the other
    // display file.
    EXPECT_EQ(ran.err, message);
    // Neither joke.ans nor joke.txt may be there. The lock made for the case still stands at this
    // point and is not among the names expected.
    EXPECT_EQ(listFolder(dir.path()),
              (std::vector<std::string>{"elsewhere", "gagwit.cfg", "jokes.dat"}));
    EXPECT_EQ(readFile(dir / "elsewhere"), "kept");
    // Removes the link itself and not its target, so "elsewhere" is still there for the next case.
    std::filesystem::remove(lock);
  }
}

// A display file with another name (a hard link in another node's folder) is written in place
// by its owner, and refused in a folder that all may write; the check says which.
TEST_F(CheckTest, ADisplayFileWithAnotherNameIsWrittenInPlaceOrRefused) {
  writeFile(dir / "jokes.dat", kJokes);
  writeFile(dir / "gagwit.cfg", kConfig);
  writeFile(dir / "joke.txt", "an earlier bulletin\r\n");
  // A second folder for the file's other name, as a board with several nodes would have it.
  TempDir node;
  std::error_code error;
  // The error code keeps the call from throwing where hard links are not supported, so the test
  // can be skipped there.
  std::filesystem::create_hard_link(dir / "joke.txt", node / "joke.txt", error);
  // A file system may make the link and still not count it. Without the count a program cannot
  // know of the second name, so the test would have nothing to look for.
  if (error || std::filesystem::hard_link_count(dir / "joke.txt") != 2) {
    GTEST_SKIP() << "this system has or counts no hard links";
  }
  // Before the folder's permissions change, the second name is a matter for a warning and the
  // status stays 0.
  RunResult checked = check();
  EXPECT_EQ(checked.status, 0) << checked.out;
  EXPECT_NE(checked.out.find("Warning: joke.txt has 2 names (hard links): a run writes it in "
                             "place, and a caller may see part of it while it is written; on "
                             "Linux, give each node's folder a symbolic link to one file instead "
                             "(ln -s ../node1/joke.ans node2/joke.ans), which a run replaces "
                             "through, whole [hard-links]\n"),
            std::string::npos)
      << checked.out;
  EXPECT_EQ(testing::runBinary(dir.path(), {"gagwit.cfg"}).status, 0);
  // This tells writing in place from replacing: a new file renamed over joke.txt would leave the
  // name in the other folder with the earlier bulletin.
  EXPECT_EQ(readFile(node / "joke.txt"), readFile(dir / "joke.txt"));
  // The count must still be 2: had the run replaced the file, joke.txt would be a new one with a
  // single name.
  EXPECT_EQ(std::filesystem::hard_link_count(dir / "joke.txt"), 2u);
#ifndef _WIN32
  // Gives the folder mode 1777, like /tmp: everyone may create files there, and the sticky bit
  // lets just a file's owner, the folder's owner or root remove or rename them. The file's links
  // are unchanged, so the folder alone turns the warning into a refusal.
  std::filesystem::permissions(dir.path(),
                               std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
  // The bulletin of the run above, kept to show that the refused run leaves it as it was.
  std::string before = readFile(dir / "joke.txt");
  checked = check();
  RunResult ran = testing::runBinary(dir.path(), {"gagwit.cfg"});
  // One text for both programs: the run's standard error must equal it and the check's report must
  // hold it.
  std::string message = testing::shown("Cannot write Display file! - ",
                                       "joke.txt: it has 2 links, and replacing it would leave "
                                       "the others showing an old bulletin");
  EXPECT_EQ(ran.status, 1);
  EXPECT_EQ(ran.err, message);
  EXPECT_EQ(checked.status, 1);
  EXPECT_NE(checked.out.find(message), std::string::npos) << checked.out;
  // The refusal has to come before the file is opened for writing, or a truncated bulletin would
  // be left.
  EXPECT_EQ(readFile(dir / "joke.txt"), before);
#endif
}

// The programs start in the outer folder and the configuration lies in "jokes", with its
// collection beside it. "jokes.dat" is looked up from the outer folder, where there is none, so
// the check must fail and yet point to the file it finds beside the configuration.
TEST_F(CheckTest, AMissingFileIsNamedWithTheFolderItWasLookedUpFrom) {
  // The configuration in a folder of its own names its collection as if the run started there.
  testing::makeFolder(dir / "jokes");
  writeFile(dir / "jokes/gagwit.cfg",
            crlf({"Joke", "jokes.dat", "grey", "grey", "joke.ans", "joke.txt"}));
  writeFile(dir / "jokes/jokes.dat", kJokes);
  RunResult result = check({"jokes/gagwit.cfg"});
  EXPECT_EQ(result.status, 1);
  // The folder part comes from the command line, whose name is looked up in capitals first, and
  // the file part from the configuration as written. Where names ignore case the capitals already
  // find the folder and stay in the path.
  std::string found = testing::namesIgnoreCase() ? "JOKES/jokes.dat" : "jokes/jokes.dat";
  EXPECT_NE(result.out.find("Joke data file: jokes.dat, not found from the folder "),
            std::string::npos)
      << result.out;
  // The hint must close the report, so the end is compared and not just searched.
  EXPECT_TRUE(result.out.ends_with(
      "A run would fail: No such file or directory; names in the configuration are looked up "
      "from the folder a run starts in, not from the configuration's folder; from the "
      "configuration's folder it would be " +
      found + ".\n"))
      << result.out;
#ifndef _WIN32
  // The folder is the one the check started in, in full.
  std::string folder = std::filesystem::canonical(dir.path()).string();
  // The newline after the folder shows that the path ends there: a longer path that merely begins
  // with the same folder does not pass.
  EXPECT_NE(result.out.find("not found from the folder " + folder + "\n"), std::string::npos)
      << result.out;
#endif
  // Where the name beside the configuration cannot be looked at, the hint says so, and the check
  // ends as the run does.
  if (!testing::makeSymbolicLink("loop", dir / "jokes/loop")) return;
  // The link points to itself, so following it fails with an error other than "not found". The
  // first case meets it as the collection. The second reaches the collection from the outer
  // folder, as jokes/jokes.dat, and meets the link as the folder of a display file.
  struct Case {
    const char* what;
    std::vector<std::string> config;
    std::string ending;
  } cases[] = {
      {"the collection a link to itself there",
       {"Joke", "loop", "grey", "grey", "joke.ans", "joke.txt"},
       "from the configuration's folder, jokes/loop cannot be looked at: Too many levels of "
       "symbolic links.\n"},
      {"a display file's folder a link to itself there",
       {"Joke", "jokes/jokes.dat", "grey", "grey", "joke.ans", "loop/joke.txt"},
       "from the configuration's folder, jokes/loop/joke.txt cannot be looked at: Too many "
       "levels of symbolic links.\n"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    // Replaces the configuration of the first half of the test; the collection beside it stays,
    // and the second case uses it.
    writeFile(dir / "jokes/gagwit.cfg", crlf(test.config));
    RunResult looked = check({"jokes/gagwit.cfg"});
    EXPECT_EQ(looked.status, 1);
    // The trouble with looking beside the configuration is reported in the hint at the end; it
    // must not replace the report or change the status.
    EXPECT_TRUE(looked.out.ends_with(test.ending)) << looked.out;
    // For the run there is simply no "loop" in the folder it starts in, and it fails with the same
    // status as the check.
    EXPECT_EQ(testing::runBinary(dir.path(), {"jokes/gagwit.cfg"}).status, 1);
  }
}

// With --quiet a check that passes says nothing, and one that does not writes its whole report
// to standard error, as cron mails it.
TEST_F(CheckTest, AQuietCheckSpeaksOnlyWhenItHasSomethingToSay) {
  // The collection is good throughout, so what differs between the cases is the configuration and
  // the options.
  writeFile(dir / "jokes.dat", kJokes);
  struct Case {
    std::vector<std::string> config;
    // --quiet has to come first in every list, because the loud run below is made by dropping the
    // first argument.
    std::vector<std::string> options;
    // "gray" is no colour of the table and earns a warning: 0 without --strict, 3 with it. A
    // collection that is not there gives 1 in either case.
    int status;
  } cases[] = {
      {{"Joke", "jokes.dat", "grey", "grey", "joke.ans", "joke.txt"}, {"--quiet"}, 0},
      {{"Joke", "jokes.dat", "gray", "grey", "joke.ans", "joke.txt"}, {"--quiet"}, 0},
      {{"Joke", "jokes.dat", "gray", "grey", "joke.ans", "joke.txt"}, {"--quiet", "--strict"}, 3},
      {{"Joke", "none.dat", "grey", "grey", "joke.ans", "joke.txt"}, {"--quiet"}, 1},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.config[1] + " " + test.config[2] + " " + test.options.back());
    writeConfig(test.config);
    std::vector<std::string> arguments = test.options;
    arguments.push_back("gagwit.cfg");
    // The same words without --quiet. Its standard output is the text that the quiet check is
    // measured against.
    RunResult loud = testing::runCheckBinary(dir.path(), {arguments.begin() + 1, arguments.end()});
    RunResult quiet = testing::runCheckBinary(dir.path(), arguments);
    EXPECT_EQ(quiet.status, test.status);
    EXPECT_EQ(loud.status, test.status);
    // Standard output stays empty whatever the status: a quiet check that has something to say
    // uses standard error.
    EXPECT_EQ(quiet.out, "");
    // What counts is the status and not the warning: "gray" alone passes and is not mentioned, and
    // with --strict the whole report comes out, the same to the byte as the loud one.
    EXPECT_EQ(quiet.err, test.status == 0 ? "" : loud.out);
  }
}

TEST_F(CheckTest, ACommandLineAsGnuToolsTakeIt) {
  // Called without a name, the check prints its usage on standard output, yet ends with 2. The
  // text is kept, as --help has to print the same with status 0.
  RunResult usage = check({});
  EXPECT_EQ(usage.status, 2);
  EXPECT_TRUE(usage.out.starts_with("Usage: gagwit-check [OPTION]... CONFIG\n"));
  // "--" ends the options and is no word of the name, so alone it leaves the name empty, as no
  // arguments do.
  EXPECT_EQ(check({"--"}).out, usage.out);
  RunResult version = check({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "gagwit-check (Gagwit) 2.0\n");
  writeFile(dir / "jokes.dat", kJokes);
  // The space in the name is the point: two words on the command line must be joined by one space
  // to find this file.
  writeFile(dir / "my file.cfg", kConfig);
  const std::string tryHelp = "Try 'gagwit-check --help'.\n";
  struct Case {
    // The words may mix options and parts of the name. "--he" and "--no-rep" are beginnings that
    // fit one option, while "--s" fits both --strict and --show and is refused.
    std::vector<std::string> arguments;
    int status;
    std::string said;  // what standard output holds, or for status 2 all of standard error
  } cases[] = {
      {{"--help"}, 0, usage.out},
      {{"my", "file.cfg", "--he"}, 0, usage.out},
      // Options anywhere; the other words, joined by single spaces, name the configuration.
      {{"my", "file.cfg", "--strict"}, 0, "Configuration file: MY FILE.CFG, found as"},
      {{"--no-rep", "my", "file.cfg"}, 0, "Rotation: "},
      {{"my", "file.cfg", "--no-repeat", "--strict"}, 0, "Rotation: "},
      // After "--", an option is a word of the name.
      {{"--", "--help"}, 1, "File Not Found! - --HELP\n"},
      {{"my", "--", "file.cfg", "--strict"}, 1, "File Not Found! - MY FILE.CFG --STRICT\n"},
      {{"--x", "my", "file.cfg"}, 2, "gagwit-check: unrecognized option '--x'\n" + tryHelp},
      // As GNU tools name them: an unknown option with its value, a value missing from the option
      // in full.
      {{"--x=v", "my", "file.cfg"}, 2, "gagwit-check: unrecognized option '--x=v'\n" + tryHelp},
      {{"my", "file.cfg", "--sho"},
       2,
       "gagwit-check: option '--show' requires an argument\n" + tryHelp},
      {{"my", "file.cfg", "--strict=yes"},
       2,
       "gagwit-check: option '--strict' doesn't allow an argument\n" + tryHelp},
      {{"--s", "1", "my", "file.cfg"},
       2,
       "gagwit-check: option '--s' is ambiguous; possibilities: '--strict' '--show'\n" + tryHelp},
      {{"-s", "my", "file.cfg"}, 2, "gagwit-check: invalid option -- 's'\n" + tryHelp},
      {{"--colour", "my", "file.cfg"}, 2, "gagwit-check: --colour goes with --show N\n" + tryHelp},
  };
  for (const Case& test : cases) {
    std::string line;
    // Joins the words into the trace, so that a failure names the command line it came from.
    for (const std::string& word : test.arguments) line += " " + word;
    SCOPED_TRACE(line);
    RunResult result = testing::runCheckBinary(dir.path(), test.arguments);
    EXPECT_EQ(result.status, test.status) << result.out << result.err;
    // A refused command line writes its whole message to standard error and nothing to standard
    // output. For the other statuses the report is on standard output, and one piece of it is
    // enough.
    if (test.status == 2) {
      EXPECT_EQ(result.err, test.said);
      EXPECT_EQ(result.out, "");
    } else {
      EXPECT_NE(result.out.find(test.said), std::string::npos) << result.out;
    }
  }
}

// A display file named by a descriptor of the run's cannot be seen: the check says so, whatever it
// then finds on a descriptor of its own of that number.
TEST_F(CheckTest, ADescriptorOfTheRunsIsNamedAsOne) {
  writeFile(dir / "jokes.dat", kJokes);
  // Two spellings of one descriptor: both must be recognised, and the warning must give the name
  // as the configuration has it, with the number taken from its end.
  for (const char* name : {"/dev/fd/987", "/proc/self/fd/987"}) {
    SCOPED_TRACE(name);
    writeConfig({"Joke", "jokes.dat", "grey", "grey", "joke.ans", name});
    RunResult result = testing::runCheckBinary(dir.path(), {"gagwit.cfg"});
    // No status is asked for, because it depends on whether the check's own descriptor 987 happens
    // to be open.
    EXPECT_NE(result.out.find("Warning: line 6 names " + std::string(name) +
                              ", the run's own descriptor 987: a run writes whatever that "
                              "descriptor is open on then, which this check cannot see; what it "
                              "says of that file is of its own descriptor 987 [descriptor-name]\n"),
              std::string::npos)
        << result.out;
  }
  // The last part is not a number, so the name is that of an ordinary path and must not earn the
  // warning.
  writeConfig({"Joke", "jokes.dat", "grey", "grey", "joke.ans", "/dev/fd/x"});
  EXPECT_EQ(testing::runCheckBinary(dir.path(), {"gagwit.cfg"}).out.find("[descriptor-name]"),
            std::string::npos);
}

// Each warning ends with its name, which --ignore takes to leave it out of the report and of
// --strict's status; a failure is never left out, and a name that is none is refused.
TEST_F(CheckTest, AWarningIsLeftOutByItsName) {
  writeFile(dir / "jokes.dat", crlf({"***", "one", "****", "***", "two", "*** ", "***"}));
  // "gray" brings a second warning of another kind, so that leaving out one can be seen to keep
  // the other.
  writeConfig({"Joke", "jokes.dat", "gray", "grey", "joke.ans", "joke.txt"});
  const std::string lookalike =
      "Warning: 2 lines (3, 6) look like separators but are not exactly ***; they show as joke "
      "lines [separator-lookalike]\n";
  // The name in brackets is enough to know the warning by; its wording is tested elsewhere.
  const std::string colour = "[colour-name]\n";
  const std::string tryHelp = "Try 'gagwit-check --help'.\n";
  struct Case {
    // Names may be joined by commas or given by several --ignore options, which add up: with two
    // options that name one warning each, both are gone. One unknown name in a list refuses the
    // whole command line.
    std::vector<std::string> options;
    // With --strict the status stays 3 as long as one warning remains, and falls to 0 once both
    // are left out.
    int status;
    std::vector<std::string> kept;  // warnings' lines in the report, or all of standard error
    std::vector<std::string> left;  // lines not in it
  } cases[] = {
      {{"--strict"}, 3, {lookalike, colour}, {}},
      {{"--strict", "--ignore=separator-lookalike"}, 3, {colour}, {lookalike}},
      {{"--strict", "--ignore", "separator-lookalike,colour-name"},
       0,
       {"A run would succeed.\n"},
       {lookalike, colour}},
      {{"--ign=colour-name", "--strict", "--ignore=separator-lookalike"},
       0,
       {"A run would succeed.\n"},
       {lookalike, colour}},
      {{"--ignore=separator-lookalike,nonesuch"},
       2,
       {"gagwit-check: invalid argument 'nonesuch' for '--ignore'\nValid arguments are:\n  - "
        "'byte-order-mark'\n",
        "\n  - 'rotation-damaged'\n" + tryHelp},
       {}},
      {{"--ignore="}, 2, {"gagwit-check: invalid argument '' for '--ignore'\n"}, {}},
      {{"--ignore=tall-joke", "--show", "1"},
       2,
       {"gagwit-check: --ignore does not go with --show\n" + tryHelp},
       {}},
  };
  for (const Case& test : cases) {
    std::string line;
    for (const std::string& word : test.options) line += " " + word;
    SCOPED_TRACE(line);
    std::vector<std::string> arguments = test.options;
    arguments.push_back("gagwit.cfg");
    RunResult result = testing::runCheckBinary(dir.path(), arguments);
    EXPECT_EQ(result.status, test.status);
    // A refused command line has its say on standard error, and a report stands on standard
    // output, so the stream to search depends on the expected status.
    const std::string& said = test.status == 2 ? result.err : result.out;
    for (const std::string& kept : test.kept) {
      EXPECT_NE(said.find(kept), std::string::npos) << said;
    }
    for (const std::string& left : test.left) {
      // A warning that is left out must be gone from the text too, and not just from the status.
      EXPECT_EQ(said.find(left), std::string::npos) << said;
    }
    testing::CheckFixture::expectNamedWarnings(result.out);
  }
  // A failure stays whatever is ignored.
  writeConfig({"Joke", "none.dat", "grey", "grey", "joke.ans", "joke.txt"});
  // The collection named here does not exist, which is a failure and has no name to ignore, so the
  // status stays 1.
  EXPECT_EQ(check({"--ignore=separator-lookalike", "gagwit.cfg"}).status, 1);
}

}  // namespace
}  // namespace gagwit
