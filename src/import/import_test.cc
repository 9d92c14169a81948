// Runs of the built gagwit-import: the collection it writes, what it reports, and that a failure
// writes nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "import/import_driver.h"
#include "testing/faulty_system.h"
#include "testing/fixtures.h"
#include "testing/string_io.h"
#include "testing/test_process.h"

namespace gagwit {
namespace {

using testing::configFor;
using testing::fileExists;
using testing::readFile;
using testing::RunResult;
using testing::TempDir;
using testing::writeFile;

// A fortune file as an editor on Linux saves it: UTF-8, LF only, a backspace overstrike, a copy,
// a joke too tall and one too wide for a screen.
const std::string kFortunes =
    "Why did the modem cross the road?\n"
    "\xe2\x80\x9cTo get to the other BBS.\xe2\x80\x9d\n"
    "%\n"
    "It\xe2\x80\x99s not a bug \xe2\x80\x94 it\xe2\x80\x99s a "
    "f\bfe\bea\bat\btu\bur\bre\be\xe2\x80\xa6\n"
    "%\n"
    "Why did the modem cross the road?\n"
    "\xe2\x80\x9cTo get to the other BBS.\xe2\x80\x9d\n"
    "%\n" +
    std::string("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n") + "%\n" + std::string(80, '=') +
    "\n%\n";

// Entries 1 and 2 of kFortunes, converted: curly quotes, dash and ellipsis are spelled in ASCII,
// the struck-over letters are single ones, and LF has become CRLF. Entries 3 to 5 are missing
// because the options the test passes leave them out.
const std::string kCollection =
    "***\r\n"
    "Why did the modem cross the road?\r\n"
    "\"To get to the other BBS.\"\r\n"
    "***\r\n"
    "It's not a bug - it's a feature...\r\n"
    "***\r\n";

// The six curly quotes are two in entry 1, two in entry 2 and two in entry 3, so characters are
// counted even in a copy that is then left out. With one dash and one ellipsis that makes 8. Entry
// 4 has 13 lines against a limit of 12, entry 5 has 80 columns against 79, and the seven
// struck-over letters spell "feature".
const std::string kReport =
    "Wrote 2 jokes to jokes.dat.\n"
    "jokes.txt: 5 entries between lines of %, UTF-8 (as found)\n"
    "Left out 3 entries: 1 copy of an earlier joke (jokes.txt, entry 3), 1 taller than 12 lines "
    "(jokes.txt, entry 4) and 1 with a line wider than 79 columns (jokes.txt, entry 5).\n"
    "Changed 8 characters that CP437 lacks: 6 curly quotes (U+201C, U+201D, U+2019, ...), 1 dash "
    "(U+2014) and 1 ellipsis (U+2026).\n"
    "Changed lines: 7 characters struck over with backspaces made one.\n"
    "One screen of the bulletin shows a joke of up to 12 lines of 79 columns.\n";

// GoogleTest builds a new fixture for each test, so every test starts with a folder of its own and
// no test sees the files of another.
class ImportTest : public ::testing::Test {
 protected:
  // Runs the built program on the test's folder, so arguments can name files by their bare names.
  // `input` is the path of a file to feed to standard input, not the text itself.
  RunResult import(const std::vector<std::string>& arguments, const std::string& input = "") {
    return testing::runImportBinary(dir.path(), arguments, input);
  }

  // Tests write their inputs here before a run and read the output from here after it.
  TempDir dir;
};

// The fortunes as a sysop imports them: a collection that gagwit-check passes with --strict and
// that a run shows.
TEST_F(ImportTest, AFortuneFileBecomesACollectionARunShows) {
  writeFile(dir / "jokes.txt", kFortunes);
  // Options stand before and after the input, and the two limits are given in both forms, value
  // apart and value joined with =.
  RunResult result =
      import({"--unique", "--max-lines", "12", "--max-width=79", "jokes.txt", "-o", "jokes.dat"});
  EXPECT_EQ(result.status, 0) << result.err;
  // With -o naming a file, standard output stays empty, and the report goes to standard error.
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, kReport);
  EXPECT_EQ(readFile(dir / "jokes.dat"), kCollection);
  // The written collection now serves as input to the other two programs: the check must pass it
  // without a warning, then a run must make joke.txt from it.
  writeFile(dir / "gagwit.cfg", configFor("jokes.dat", "joke.ans", "joke.txt"));
  RunResult checked = testing::runCheckBinary(dir.path(), {"--strict", "--quiet", "gagwit.cfg"});
  EXPECT_EQ(checked.status, 0) << checked.err;
  EXPECT_EQ(testing::runBinary(dir.path(), {"gagwit.cfg"}).status, 0);
  std::string shown = readFile(dir / "joke.txt");
  // The run may show either of the two jokes, so the ending of either one is accepted.
  EXPECT_TRUE(shown.find("it's a feature...\r\n") != std::string::npos ||
              shown.find("other BBS.\"\r\n") != std::string::npos)
      << shown;
}

// With no option, text that Notepad saved as "ANSI" is read as Windows-1252 and a DOS collection
// stays byte for byte; the report says which set each was read in, and why.
TEST_F(ImportTest, WindowsTextAndDosTextAreToldApart) {
  // The literals are split after \x80 and \xa3 because a hex escape takes in every hex digit that
  // follows: "\x806" would be one escape, out of range for a char.
  writeFile(dir / "notepad.txt",
            "\x91single quotes\x92, \x95 5 or \x80"
            "6, \xa3"
            "5, caf\xe9 na\xefve\n%\nrushes \x96 ever\n%\n");
  // Box-drawing characters here number 9: four in the top line's frame, the three shades and the
  // two sides of the second line. The accented letters are \x82 and \x94. These are the counts the
  // report must give as its reason for CP437.
  const std::string dos =
      "***\r\n\xc9\xcd\xcd\xbb caf\x82 \xb0\xb1\xb2\r\n\xba K\x94ln \xba\r\n***\r\n";
  writeFile(dir / "dos.txt", dos);
  RunResult notepad = import({"-o", "notepad.dat", "notepad.txt"});
  ASSERT_EQ(notepad.status, 0) << notepad.err;
  // What CP437 has is mapped to its own code, the pound sign to \x9c, the two accented letters to
  // \x82 and \x8b. What it lacks is spelled out: the bullet as an asterisk, the euro sign as EUR,
  // the dash as a hyphen.
  EXPECT_EQ(readFile(dir / "notepad.dat"),
            "***\r\n'single quotes', * 5 or EUR6, \x9c"
            "5, caf\x82 na\x8bve\r\n***\r\nrushes - ever\r\n***\r\n");
  EXPECT_NE(notepad.err.find("notepad.txt: 2 entries between lines of %, read as Windows-1252: 5 "
                             "curly quotes and dashes, 2 accented letters inside words and no box "
                             "drawing\n"),
            std::string::npos)
      << notepad.err;
  RunResult kept = import({"-o", "dos.dat", "dos.txt"});
  ASSERT_EQ(kept.status, 0) << kept.err;
  EXPECT_EQ(readFile(dir / "dos.dat"), dos);
  EXPECT_NE(kept.err.find("dos.txt: 1 entry between lines of ***, read as CP437, kept as it is: no "
                          "curly quotes, 9 box-drawing characters and 2 DOS accented letters\n"),
            std::string::npos)
      << kept.err;
  // A single byte above ASCII is too little evidence, so the text falls back to CP437 and \x92
  // goes through unchanged. The file has no separator line either, so all of it is one joke.
  writeFile(dir / "weak.txt", "It\x92s\n");
  RunResult weak = import({"-o", "weak.dat", "weak.txt"});
  EXPECT_EQ(readFile(dir / "weak.dat"), "***\r\nIt\x92s\r\n***\r\n");
  EXPECT_NE(weak.err.find("read as CP437, kept as it is: not UTF-8, and too few signs to tell it "
                          "from Windows-1252 (1 curly quote or dash); --from= decides\n"),
            std::string::npos)
      << weak.err;
}

// --add-to keeps the collection as it stands, byte for byte (its header, its codes and its CP437
// bytes, never converted or broken again), adds the new jokes after it, copies of old ones left
// out with --unique, and says what was there and what was added.
TEST_F(ImportTest, AddToGrowsACollectionAndKeepsItsOwnJokes) {
  // The part that must survive as it is: a header before the first ***, an @ code, box-drawing
  // bytes, and a closing *** after which the new joke can follow directly.
  const std::string old =
      "My jokes\r\n***\r\nOld @HANGUP@ \xc9\xcd\xbb\r\n***\r\nOld two\r\n***\r\n";
  // The line after the last *** belongs to no joke. It is dropped, so the new joke takes its place
  // in the expected file.
  writeFile(dir / "jokes.dat", old + "never shown\r\n");
  // Entry 1 copies a joke already in the collection and entry 3 copies entry 2 of this same file,
  // so --unique has to compare with both. Only entry 2 is added, which takes the count from 2 to
  // 3.
  writeFile(dir / "new.txt",
            "Old two\n%\nNew \xe2\x80\x9cone\xe2\x80\x9d\n%\nNew \xe2\x80\x9cone\xe2\x80\x9d\n%\n");
  RunResult added = import({"--unique", "--add-to=jokes.dat", "new.txt"});
  ASSERT_EQ(added.status, 0) << added.err;
  EXPECT_EQ(readFile(dir / "jokes.dat"), old + "New \"one\"\r\n***\r\n");
  for (const char* line : {"jokes.dat: a collection of 2 jokes, kept as it is\n",
                           "  1 line after its last *** line, which gagwit never shows, left out\n",
                           "Added 1 joke to jokes.dat, which held 2: it holds 3 now.\n",
                           "Left out 2 entries: 2 copies of earlier jokes (new.txt, entry 1; "
                           "new.txt, entry 3).\n"}) {
    // Each line is looked for by itself, so the order of the report and its other lines are left
    // open here.
    EXPECT_NE(added.err.find(line), std::string::npos) << line << added.err;
  }
}

// Where --add-to cannot add, its file stays as it was.
TEST_F(ImportTest, AddToLeavesItsFileAsItWasWhereItCannotAdd) {
  const std::string old = "***\r\nOld\r\n***\r\n";
  writeFile(dir / "new.txt", "Old\n");
  // Status 1 stands for a run that could not do its work, status 2 for a command line that
  // contradicts itself, which also gets the pointer to --help.
  struct Case {
    const char* what;
    std::string collection;
    std::vector<std::string> arguments;
    int status;
    std::string err;
  } cases[] = {
      {"no joke to add",
       old,
       {"--unique", "--add-to", "jokes.dat", "new.txt"},
       1,
       "gagwit-import: no joke to add: every entry was left out; jokes.dat is as it was\n"},
      {"no collection",
       "just text\r\n",
       {"--add-to=jokes.dat", "new.txt"},
       1,
       "gagwit-import: jokes.dat holds no line of ***, so it is no joke collection: import it "
       "as a text with -o\n"},
      {"the collection as an input too",
       old,
       {"--add-to=jokes.dat", "jokes.dat"},
       1,
       "gagwit-import: cannot read jokes.dat: it is the output file, jokes.dat, which is "
       "replaced\n"},
      {"-o as well",
       old,
       {"--add-to=jokes.dat", "-o", "other.dat", "new.txt"},
       2,
       "gagwit-import: --add-to and -o both name the file to write: give one of them\nTry "
       "'gagwit-import --help'.\n"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    // Written anew for each case, so that one case cannot pass or fail through what another left
    // in the file.
    writeFile(dir / "jokes.dat", test.collection);
    RunResult result = import(test.arguments);
    EXPECT_EQ(result.status, test.status);
    // Only the end is compared, since report lines may come before the error.
    EXPECT_TRUE(result.err.ends_with(test.err)) << result.err;
    EXPECT_EQ(readFile(dir / "jokes.dat"), test.collection);
    // Only the last case names other.dat; a refused command line must not create it.
    EXPECT_FALSE(fileExists(dir / "other.dat"));
  }
}

// The report leads with what was made and sums many texts up, with the first few of each kind;
// --verbose tells of every text and every entry left out.
TEST_F(ImportTest, TheReportSumsUpAndVerboseTellsAll) {
  const std::vector<std::string> names = {"f1.txt", "f2.txt", "f3.txt", "f4.txt", "f5.txt"};
  // Five texts of two entries each: "same" is common to all, the other entry is the text's own. Of
  // the 10 entries 4 are copies, which leaves 6 jokes.
  for (const std::string& name : names) writeFile(dir / name, "same\n%\nown " + name + "\n%\n");
  // Replaces f5.txt with one that starts with a UTF-8 byte-order mark. The rest of it is ASCII, so
  // the mark alone accounts for the "1 UTF-8" in the report.
  writeFile(dir / "f5.txt", "\xef\xbb\xbfsame\n%\nown 5\n%\n");
  std::vector<std::string> arguments = {"--unique", "-o", "jokes.dat"};
  arguments.insert(arguments.end(), names.begin(), names.end());
  RunResult summed = import(arguments);
  ASSERT_EQ(summed.status, 0) << summed.err;
  // The four ASCII texts appear only in the sum, while f5.txt gets lines of its own for its
  // byte-order mark. Of the four copies the first three are named, and "..." stands for the
  // fourth.
  EXPECT_EQ(summed.err,
            "Wrote 6 jokes to jokes.dat.\n"
            "Read 5 texts, 10 entries: 5 between lines of %; 4 ASCII and 1 UTF-8.\n"
            "f5.txt: 2 entries between lines of %, UTF-8 (as found)\n"
            "  a byte-order mark at its start, left out\n"
            "Left out 4 entries: 4 copies of earlier jokes (f2.txt, entry 1; f3.txt, entry 1; "
            "f4.txt, entry 1; ...).\n"
            "One screen of the bulletin shows a joke of up to 12 lines of 79 columns.\n");
  // Appended after the file names, where options are still recognized. This second run replaces
  // the jokes.dat of the first.
  arguments.push_back("--verbose");
  RunResult told = import(arguments);
  ASSERT_EQ(told.status, 0) << told.err;
  for (const char* line : {"f1.txt: 2 entries between lines of %, ASCII\n",
                           "f4.txt, entry 1 (line 1): left out, a copy of an earlier joke\n",
                           "f5.txt, entry 1 (line 1): left out, a copy of an earlier joke\n"}) {
    EXPECT_NE(told.err.find(line), std::string::npos) << line << told.err;
  }
}

// A fortune file whose first joke holds a line *** is taken for a collection of gagwit's: the
// report says so, and names --split=percent.
TEST_F(ImportTest, AFortuneFileTakenForACollectionIsToldOf) {
  // The first separator met is ***, so that kind is chosen for the whole file. With only one such
  // line there is nothing between two of them: "a" lies before it, and "b", "%", "c" and "%" are
  // the four lines after it.
  writeFile(dir / "fortune.txt", "a\n***\nb\n%\nc\n%\n");
  RunResult result = import({"-o", "jokes.dat", "fortune.txt"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "fortune.txt: 0 entries between lines of ***, ASCII\n"
            "  1 line of text before the first *** line and 4 after the last, which gagwit never "
            "shows, left out\n"
            "  its first line that parts jokes is ***, but 2 lines of % follow: if it is a fortune "
            "file, import it with --split=percent\n"
            "gagwit-import: no joke to write: every entry was left out\n");
  EXPECT_FALSE(fileExists(dir / "jokes.dat"));
  // Told to split at %, the same file gives two entries, the first of which holds the *** line as
  // text, and the import succeeds.
  EXPECT_EQ(import({"--split=percent", "-o", "jokes.dat", "fortune.txt"}).status, 0);
}

// Every entry of a text made of many pieces comes out, converted, as a joke of the collection, in
// order, and the check finds nothing to warn of in it.
TEST_F(ImportTest, EveryEntryComesOutInOrder) {
  // A fragment as it stands in the UTF-8 input and the CP437 bytes it must become. Each converts
  // the same whatever stands beside it, so expected text can be built by joining the `out` parts.
  struct Piece {
    std::string in;
    std::string out;
  } pieces[] = {
      {"plain words ", "plain words "},
      {"caf\xc3\xa9 ", "caf\x82 "},
      {"\xe2\x80\x9cquoted\xe2\x80\x9d ", "\"quoted\" "},
      {"\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97", "\xc9\xcd\xbb"},
      {"b\bbo\bol\bld", "bold"},
      {"\t", "\t"},
      {"\xe2\x80\xa6", "..."},
      {"Stra\xc3\x9f"
       "e ",
       "Stra\xe1"
       "e "},
      {"\xc5\x81\xc3\xb3"
       "d\xc5\xba ",
       "L\xa2"
       "dz "},  // CP437 has the o with an acute
  };
  // A small generator with a fixed seed, so every run tests the same text and a failure can be
  // repeated. The multiplication wraps modulo 2^32, which is defined for an unsigned type.
  std::uint32_t state = 12345;
  auto next = [&state](std::uint32_t below) {
    state = state * 1103515245 + 12345;
    // Takes the upper bits, since the low bits of such a generator repeat after a few steps.
    // `below` must not be 0; the result lies from 0 to below - 1.
    return (state >> 16) % below;
  };
  std::string text;
  std::string expected = "***\r\n";
  for (int entry = 0; entry < 500; ++entry) {
    std::string number = std::to_string(entry);
    // The number makes each joke different and shows which one is missing or out of place. It also
    // keeps an entry from being empty.
    for (std::string* bytes : {&text, &expected}) *bytes += '#' + number + ' ';
    std::uint32_t lines = 1 + next(4);
    for (std::uint32_t line = 0; line < lines; ++line) {
      // A line has at most five pieces of at most 12 characters, which with "#499 " in front makes
      // 65. With no more than four lines, every joke stays within 12 lines of 79 columns, as the
      // strict check below needs.
      std::uint32_t count = 1 + next(5);
      for (std::uint32_t k = 0; k < count; ++k) {
        const Piece& piece = pieces[next(std::size(pieces))];
        text += piece.in;
        expected += piece.out;
      }
      // LF and CRLF are mixed at random within one file; both must come out as CRLF.
      text += next(2) == 0 ? "\n" : "\r\n";
      expected += "\r\n";
    }
    text += "%\n";
    expected += "***\r\n";
  }
  writeFile(dir / "many.txt", text);
  RunResult result = import({"--quiet", "many.txt", "-o", "jokes.dat"});
  ASSERT_EQ(result.status, 0) << result.err;
  std::string written = readFile(dir / "jokes.dat");
  // Both ends are passed, so the search stops at the shorter text if the lengths differ. Comparing
  // through EXPECT_TRUE keeps a failure to one offset, where EXPECT_EQ would print both texts.
  auto differ = std::mismatch(written.begin(), written.end(), expected.begin(), expected.end());
  EXPECT_TRUE(written == expected) << "first difference at byte " << differ.first - written.begin();
  writeFile(dir / "gagwit.cfg", configFor("jokes.dat", "joke.ans", "joke.txt"));
  RunResult checked = testing::runCheckBinary(dir.path(), {"--strict", "gagwit.cfg"});
  EXPECT_EQ(checked.status, 0) << checked.out;
}

// Standard input, read twice where its character set is to be found, and standard output.
TEST_F(ImportTest, StandardInputAndOutput) {
  writeFile(dir / "in.txt", "caf\xc3\xa9\n%\nna\xc3\xafve\n");
  const std::string collection = "***\r\ncaf\x82\r\n***\r\nna\x8bve\r\n***\r\n";
  // Three ways to the same output: without -o the collection goes to standard output, --from
  // spares the search for the character set, and "-o -" names standard output outright.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"-"}, {"--from=utf-8", "-"}, {"-", "-o", "-"}}) {
    SCOPED_TRACE(arguments.front());
    RunResult result = import(arguments, dir / "in.txt");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, collection);
    // The text looked for stops at the name of the set, so it matches whether or not "(as found)"
    // follows.
    EXPECT_NE(result.err.find("standard input: 2 entries between lines of %, UTF-8"),
              std::string::npos)
        << result.err;
  }
  // Naming a file twice gives its jokes twice, as --unique is not set. The *** that closes the
  // first text also opens the second, so no separator is doubled.
  RunResult quiet = import({"--quiet", "in.txt", "in.txt"});
  EXPECT_EQ(quiet.out,
            "***\r\ncaf\x82\r\n***\r\nna\x8bve\r\n***\r\ncaf\x82\r\n***\r\nna\x8bve\r\n***\r\n");
  EXPECT_EQ(quiet.err, "");
}

// The output is replaced whole, by rename, never written in place: a file with other names is
// refused, as every name would otherwise go on showing the earlier file or see it half-written;
// a device gets the collection once every input has been read.
TEST_F(ImportTest, AnOutputIsReplacedWholeOrRefused) {
  const std::string earlier = "***\r\nThe earlier collection.\r\n***\r\n";
  writeFile(dir / "good.txt", "Good.\n");
  writeFile(dir / "jokes.dat", earlier);
  std::error_code error;
  // The overload with an error code does not throw, so on a file system without hard links this
  // part is skipped and the test goes on.
  std::filesystem::create_hard_link(dir / "jokes.dat", dir / "other.dat", error);
  if (!error && std::filesystem::hard_link_count(dir / "jokes.dat") == 2) {
    RunResult linked = import({"--quiet", "-", "-o", "jokes.dat"}, dir / "good.txt");
    EXPECT_EQ(linked.status, 1);
    EXPECT_EQ(linked.err,
              "gagwit-import: cannot write jokes.dat: it has 2 names (hard links), which would go "
              "on showing the earlier file: remove the others, or write to a new file and rename "
              "it over this one\n");
    EXPECT_EQ(readFile(dir / "other.dat"), earlier);
    // The whole folder is compared, which would also show a temporary file left behind by the
    // refused run.
    EXPECT_EQ(testing::listFolder(dir.path()),
              (std::vector<std::string>{"good.txt", "jokes.dat", "other.dat"}));
    std::filesystem::remove(dir / "other.dat");
  }
  // A plain text and a collection are joined in the order named. jokes.dat can be an input here
  // because the output is another file.
  RunResult replaced = import({"--quiet", "good.txt", "jokes.dat", "-o", "new.dat"});
  EXPECT_EQ(replaced.status, 0) << replaced.err;
  EXPECT_EQ(readFile(dir / "new.dat"), "***\r\nGood.\r\n***\r\nThe earlier collection.\r\n***\r\n");
#ifndef _WIN32
  RunResult device = import({"--quiet", "good.txt", "-o", "/dev/null"});
  EXPECT_EQ(device.status, 0) << device.err;
  // In this process: nothing reaches the device before the last input has been read to its end.
  testing::FaultySystem system;
  std::string written;
  testing::StringSink standardOutput(written);
  std::ostringstream out;
  std::ostringstream err;
  // A full path, because runImport is called in the test's own process, which does not run in that
  // folder. The recorded calls are compared with the same string.
  std::string input = dir / "many.txt";
  std::string many;
  // About 7.4 million bytes: each entry takes 9 bytes besides the digits of its number.
  for (int joke = 0; joke < 500'000; ++joke) many += "Joke " + std::to_string(joke) + ".\n%\n";
  writeFile(input, many);  // more than a file written in place holds back
  // The list starts with the first option, with no program name before it. It points into `input`,
  // which must stay unchanged while the list is in use.
  const char* arguments[] = {"--quiet", input.c_str(), "-o", "/dev/null"};
  ASSERT_EQ(runImport(arguments, system, standardOutput, out, err), 0) << err.str();
  const std::vector<testing::CallRecord>& calls = system.calls();
  auto firstWrite = std::find(calls.begin(), calls.end(),
                              testing::CallRecord{testing::SystemCall::kWrite, "/dev/null"});
  // Searched from the back, which finds the last read of the input.
  auto lastRead = std::find(calls.rbegin(), calls.rend(),
                            testing::CallRecord{testing::SystemCall::kRead, input});
  // Both must be found before their places are compared: a write that was not found would stand at
  // the end of the list, and the comparison would pass without proving anything.
  ASSERT_NE(firstWrite, calls.end());
  ASSERT_NE(lastRead, calls.rend());
  // The right side turns the reverse iterator into an index from the front. If the last read is
  // number 6 of 10 calls, counted from 0, rend() - lastRead is 7, and less 1 it is 6.
  EXPECT_GT(firstWrite - calls.begin(), calls.rend() - lastRead - 1);
  // Where nothing can hold the collection until its end, the device gets none of it.
  testing::FaultySystem noScratch;
  // Makes the creation of the temporary file fail, which surfaces as the "Input/output error" in
  // the message below.
  noScratch.failCall(testing::SystemCall::kCreateScratch, 1);
  written.clear();
  std::ostringstream failure;
  EXPECT_EQ(runImport(arguments, noScratch, standardOutput, out, failure), 1);
  EXPECT_EQ(failure.str(),
            "gagwit-import: cannot write /dev/null: cannot hold the collection in a temporary "
            "file: Input/output error\n");
  // The failure has to come before the device is touched, so not a single write to it may be on
  // record.
  EXPECT_EQ(std::count(noScratch.calls().begin(), noScratch.calls().end(),
                       testing::CallRecord{testing::SystemCall::kWrite, "/dev/null"}),
            0);
#endif
}

// Whatever fails, the earlier collection stays as it was and no file is left beside it.
TEST_F(ImportTest, AFailureWritesNothing) {
  const std::string earlier = "***\r\nThe earlier collection.\r\n***\r\n";
  writeFile(dir / "good.txt", "Good.\n");
  // Nothing but an empty line between separators, so no entry is left to write.
  writeFile(dir / "empty.txt", "%\n\n%\n");
  // The curly quote is the third character of the third line, which is the position the --strict
  // case must report. The first entry is fine, yet it must not be written either.
  writeFile(dir / "quotes.txt", "fine\n%\nit\xe2\x80\x99s\n");
  testing::makeFolder(dir / "folder");
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    int status;
    std::string err;
  } cases[] = {
      {"a missing input",
       {"good.txt", "missing.txt", "-o", "jokes.dat"},
       1,
       "gagwit-import: cannot open missing.txt: No such file or directory\n"},
      {"a folder",
       {"folder", "-o", "jokes.dat"},
       1,
       "gagwit-import: cannot open folder: Is a directory\n"},
      {"the output as an input",
       {"good.txt", "jokes.dat", "-o", "jokes.dat"},
       1,
       "gagwit-import: cannot read jokes.dat: it is the output file, jokes.dat, which is "
       "replaced\n"},
      {"no joke left",
       {"--quiet", "empty.txt", "-o", "jokes.dat"},
       1,
       "gagwit-import: no joke to write: every entry was left out\n"},
      {"--strict and a character to change",
       {"--strict", "--quiet", "quotes.txt", "-o", "jokes.dat"},
       3,
       "gagwit-import: quotes.txt, line 3, column 3: a character CP437 lacks, which --strict does "
       "not change\n"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    // Put back before each case, so the comparison after the run speaks for that case alone.
    writeFile(dir / "jokes.dat", earlier);
    RunResult result = import(test.arguments);
    EXPECT_EQ(result.status, test.status);
    EXPECT_TRUE(result.err.ends_with(test.err)) << result.err;
    EXPECT_EQ(readFile(dir / "jokes.dat"), earlier);
    // The same five names as before the run: neither a temporary file nor a partial output may
    // remain.
    EXPECT_EQ(
        testing::listFolder(dir.path()),
        (std::vector<std::string>{"empty.txt", "folder", "good.txt", "jokes.dat", "quotes.txt"}));
  }
  // Here the output's folder does not exist. Only the start of the message is compared, as its end
  // gives the reason and is left open.
  RunResult missingFolder = import({"good.txt", "-o", "nowhere/jokes.dat"});
  EXPECT_EQ(missingFolder.status, 1);
  EXPECT_TRUE(missingFolder.err.starts_with("gagwit-import: cannot write nowhere/jokes.dat: "))
      << missingFolder.err;
}

// Bad command lines end with status 2, one message and the pointer to --help, and print nothing to
// standard output. The second half covers the spellings that must be accepted.
TEST_F(ImportTest, ACommandLineAsGnuToolsTakeIt) {
  writeFile(dir / "good.txt", "Good.\n");
  const std::string tryHelp = "Try 'gagwit-import --help'.\n";
  struct Case {
    std::vector<std::string> arguments;
    std::string err;
  } cases[] = {
      {{}, "gagwit-import: no file named: name a joke file, or - for standard input\n"},
      {{"--frob", "good.txt"}, "gagwit-import: unrecognized option '--frob'\n"},
      {{"-x", "good.txt"}, "gagwit-import: invalid option -- 'x'\n"},
      {{"good.txt", "-o"}, "gagwit-import: option requires an argument -- 'o'\n"},
      {{"--from=ebcdic", "good.txt"},
       "gagwit-import: unknown --from character set 'ebcdic'; the sets are auto, utf-8, "
       "windows-1252, latin-1, cp437\n"},
      {{"--split=lines", "good.txt"},
       "gagwit-import: unknown --split kind 'lines'; the kinds are percent, stars, blank\n"},
      {{"--max-lines=0", "good.txt"},
       "gagwit-import: --max-lines takes a number, 1 or more: '0'\n"},
      {{"--max-width", "wide", "good.txt"},
       "gagwit-import: --max-width takes a number, 1 or more: 'wide'\n"},
      {{"--unique=yes", "good.txt"},
       "gagwit-import: option '--unique' doesn't allow an argument\n"},
      {{"--codes=bogus", "good.txt"},
       "gagwit-import: unknown --codes family 'bogus'; the families are pcboard, wildcat, mystic, "
       "renegade, wwiv, none\n"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.err);
    RunResult result = import(test.arguments);
    EXPECT_EQ(result.status, 2);
    // The whole of standard error is compared, so a report line or a second message would fail the
    // case.
    EXPECT_EQ(result.err, test.err + tryHelp);
    EXPECT_EQ(result.out, "");
  }
  // Options anywhere, shortened, with their values joined or apart; -- ends them.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"good.txt", "--qui", "-ojokes.dat"},
        {"--output", "jokes.dat", "--quiet", "--", "good.txt"},
        {"--quiet", "--output=jokes.dat", "good.txt"}}) {
    RunResult result = import(arguments);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(readFile(dir / "jokes.dat"), "***\r\nGood.\r\n***\r\n");
  }
  RunResult help = import({"--help"});
  EXPECT_EQ(help.status, 0);
  // Help that was asked for is a result, not an error: it goes to standard output with status 0.
  EXPECT_TRUE(help.out.starts_with("Usage: gagwit-import [OPTION]... FILE...\n"));
  EXPECT_EQ(import({"--version"}).out, "gagwit-import (Gagwit) 2.0\n");
}

}  // namespace
}  // namespace gagwit
