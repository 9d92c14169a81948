// Runs of the built programs with --codes=FAMILY: the frame each BBS family acts on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/fixtures.h"
#include "testing/test_process.h"

namespace gagwit {
namespace {

using testing::configFor;
using testing::fileExists;
using testing::readFile;
using testing::RunResult;
using testing::TempDir;
using testing::writeFile;

class CodesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    writeFile(dir / "jokes.dat", "***\r\nThe one joke.\r\n***\r\n");
    writeFile(dir / "gagwit.cfg", configFor("jokes.dat", "joke.ans", "joke.txt"));
  }

  RunResult run(const std::vector<std::string>& arguments) {
    return testing::runBinary(dir.path(), arguments);
  }

  TempDir dir;
};

// `bytes` with its one line `line` (CR LF included) made `other`, or left out where `other` is
// empty.
std::string withLine(std::string bytes, const std::string& line, const std::string& other) {
  std::size_t at = bytes.find(line + "\r\n");
  if (at == std::string::npos) return "(no line " + line + ")";
  return bytes.replace(at, line.size() + 2, other.empty() ? "" : other + "\r\n");
}

// Each family's frame differs from the default only in its two token lines; both programs write
// it, and gagwit-check finds the joke in it.
TEST_F(CodesTest, EachFamilyGetsItsFrameAndPcboardIsTheDefault) {
  ASSERT_EQ(run({"gagwit.cfg"}).status, 0);
  const std::string plainDefault = readFile(dir / "joke.txt");
  const std::string colourDefault = readFile(dir / "joke.ans");
  struct Case {
    const char* family;
    std::string clear;
    std::string pause;
  } cases[] = {
      {"pcboard", "@CLS@", "@MORE@"}, {"wildcat", "@CLS@", "@PAUSE@"}, {"mystic", "|CL", "|PA"},
      {"renegade", "%CL", "%PA"},     {"wwiv", "|[2J", "|{pausescr}"}, {"none", "", ""},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.family);
    std::string codes = std::string("--codes=") + test.family;
    RunResult result = run({codes, "gagwit.cfg"});
    ASSERT_EQ(result.status, 0) << result.err;
    std::string plain = readFile(dir / "joke.txt");
    std::string colour = readFile(dir / "joke.ans");
    auto reframed = [&](const std::string& bytes) {
      return withLine(withLine(bytes, "@CLS@", test.clear), "@MORE@", test.pause);
    };
    EXPECT_EQ(plain, reframed(plainDefault));
    EXPECT_EQ(colour, reframed(colourDefault));
    EXPECT_EQ(testing::runCheckBinary(dir.path(), {codes, "--show", "1", "gagwit.cfg"}).out, plain);
    EXPECT_EQ(
        testing::runCheckBinary(dir.path(), {"--show=1", "gagwit.cfg", "--colour", codes}).out,
        colour);
    RunResult checked = testing::runCheckBinary(dir.path(), {"gagwit.cfg", codes});
    EXPECT_NE(checked.out.find("found as joke.txt: shows joke 1, written "), std::string::npos)
        << checked.out;
  }
}

// --codes= and --no-repeat go together in either order; a family that is none fails the run
// before anything is written, and gagwit-check says so too.
TEST_F(CodesTest, TheOptionGoesWithNoRepeatAndRefusesAnUnknownFamily) {
  for (const auto& arguments :
       std::vector<std::vector<std::string>>{{"--codes=mystic", "--no-repeat", "gagwit.cfg"},
                                             {"--no-repeat", "--codes=mystic", "gagwit.cfg"}}) {
    RunResult result = run(arguments);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(readFile(dir / "joke.txt").starts_with("|CL\r\n"));
    EXPECT_TRUE(fileExists(dir / "joke.txt.rotation"));
  }
  TempDir fresh;
  writeFile(fresh / "jokes.dat", "***\r\nThe one joke.\r\n***\r\n");
  writeFile(fresh / "gagwit.cfg", configFor("jokes.dat", "joke.ans", "joke.txt"));
  const std::string families =
      "; the families are pcboard, wildcat, mystic, renegade, wwiv, none\n";
  for (const char* family : {"Mystic", "", "pcb"}) {
    SCOPED_TRACE(family);
    RunResult result =
        testing::runBinary(fresh.path(), {"--codes=" + std::string(family), "gagwit.cfg"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err,
              "gagwit: unknown --codes family '" + std::string(family) + "'" + families);
    EXPECT_EQ(result.out, "");
    EXPECT_FALSE(fileExists(fresh / "joke.txt"));
    RunResult checked =
        testing::runCheckBinary(fresh.path(), {"--codes=" + std::string(family), "gagwit.cfg"});
    EXPECT_EQ(checked.status, 2);
    EXPECT_EQ(checked.err, "gagwit-check: unknown --codes family '" + std::string(family) + "'" +
                               families + "Try 'gagwit-check --help'.\n");
  }
  // After the name, it is a word of the name, as every option of gagwit is.
  EXPECT_EQ(testing::runBinary(fresh.path(), {"gagwit.cfg", "--codes=none"}).status, 1);
}

// The check finds the codes of the family it is given; the import breaks the codes of every family,
// after which the check of each passes --strict, and harmless text stays as it was.
TEST_F(CodesTest, TheCheckFindsEachFamilysCodesAndTheImportBreaksThem) {
  const std::string jokes =
      "Knock knock @HANGUP@\n|DF/etc/passwd| %BN\n%\n"
      "!run me\n%CL %PA\n$menu\n%\nmail sysop@bbs.example, 50% off, $5\n%\n"
      "Hi |@N, |{sleep 1500}|07 \x03"
      "5!\n%\n";
  writeFile(dir / "fortunes", jokes);
  writeFile(dir / "jokes.dat",
            "***\r\n" + testing::crlf({"Knock knock @HANGUP@", "|DF/etc/passwd| %BN", "***",
                                       "!run me", "%CL %PA", "$menu", "***",
                                       "Hi |@N, |{sleep 1500}|07 \x03"
                                       "5!",
                                       "***"}));
  struct Case {
    const char* family;
    std::vector<std::string> found;  // each code the check names
  } cases[] = {
      {"pcboard",
       {"\"@HANGUP@\"", "\"!\"", "\"$\"", "\"%\"", "\"|07\" - on Synchronet it changes"}},
      {"wildcat", {"\"@HANGUP@\"", "\"!\"", "\"$\"", "\"%\"", "\"|07\""}},
      {"mystic", {"\"|DF\"", "\"|07\" - on Mystic it changes the joke's colour"}},
      {"renegade", {"\"%CL\"", "\"%PA\""}},
      {"wwiv",
       {"\"|@N\" - on WWIV it prints the caller's data", "\"|{sleep 1500}\"", "\"|07\"",
        "\"^C5\" - on WWIV it changes the joke's colour"}},
      {"none", {"\"%BN\"", "\"%CL\"", "\"%PA\""}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.family);
    std::string codes = std::string("--codes=") + test.family;
    RunResult checked = testing::runCheckBinary(dir.path(), {"--strict", codes, "gagwit.cfg"});
    EXPECT_EQ(checked.status, 3) << checked.out;
    std::size_t named = 0;
    for (std::size_t at = checked.out.find(": \""); at != std::string::npos;
         at = checked.out.find(": \"", at + 1)) {
      ++named;
    }
    EXPECT_EQ(named, test.found.size()) << checked.out;
    for (const std::string& code : test.found) {
      EXPECT_NE(checked.out.find(", line "), std::string::npos);
      EXPECT_NE(checked.out.find(": " + code), std::string::npos) << code << checked.out;
    }
  }
  RunResult imported = testing::runImportBinary(
      dir.path(), {"--unique", "--max-lines=12", "--max-width=79", "-o", "jokes.dat", "fortunes"});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(
      readFile(dir / "jokes.dat"),
      "***\r\nKnock knock @HANGUP @\r\n| DF/etc/passwd| % BN\r\n***\r\n !run me\r\n % CL % "
      "PA\r\n $menu\r\n***\r\nmail sysop@bbs.example, 50% off, $5\r\n***\r\nHi | @N, | {sleep "
      "1500}| 07 !\r\n***\r\n");
  EXPECT_NE(imported.err.find("11 codes that BBS software acts on broken with a space"),
            std::string::npos)
      << imported.err;
  for (const Case& test : cases) {
    SCOPED_TRACE(test.family);
    RunResult checked = testing::runCheckBinary(
        dir.path(), {"--strict", "--quiet", std::string("--codes=") + test.family, "gagwit.cfg"});
    EXPECT_EQ(checked.status, 0) << checked.err;
  }
}

}  // namespace
}  // namespace gagwit
