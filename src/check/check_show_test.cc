// gagwit-check --show: the bulletin one joke would make, on standard output alone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/bulletin.h"
#include "testing/check_fixture.h"
#include "testing/fixtures.h"
#include "testing/test_process.h"

namespace gagwit {
namespace {

using testing::crlf;
using testing::listFolder;
using testing::RunResult;
using testing::TempDir;
using testing::writeFile;

// Two jokes between three separators, so 3 is the first number past the end: the refusal for
// "--show 3" below depends on this count.
const std::string kJokes = crlf({"***", "one", "***", "two", "***"});

using CheckShowTest = testing::CheckFixture;

// The expected bytes are built by testing::Bulletin from the joke's own lines and the SGR codes of
// the two configured colours, so a change to the frame or the colour table shows up here. Every
// joke is asked for by number, and nothing is left to a run's choice.
TEST_F(CheckShowTest, ShowWritesTheBulletinOfOneJokeAndNothingElse) {
  writeConfig({"Joke", "jokes.dat", "bright white", "yellow", "joke.ans", "joke.txt"});
  // The second joke carries an escape sequence of its own, which both bulletins must pass on as it
  // is. The third is a joke of one empty line, which still has to be numbered and framed.
  const std::vector<std::vector<std::string>> jokes = {{"one"}, {"two", "\x1b[5mtwo b"}, {""}};
  // The header stands before the first separator, so it must not be counted: joke 1 is "one", not
  // "a header".
  std::vector<std::string> lines = {"a header", "***"};
  for (const auto& joke : jokes) {
    lines.insert(lines.end(), joke.begin(), joke.end());
    // One separator both closes a joke and opens the next, so three jokes make four *** lines.
    lines.push_back("***");
  }
  writeFile(dir / "jokes.dat", crlf(lines));
  // Joke numbers start at 1 and the vector at 0, hence the number - 1 below.
  for (std::size_t number = 1; number <= jokes.size(); ++number) {
    SCOPED_TRACE(number);
    testing::Bulletin bulletin{"Joke", jokes[number - 1], "\x1b[1;37;40m", "\x1b[1;33;40m"};
    RunResult plain = check({"--show", std::to_string(number), "gagwit.cfg"});
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.out, bulletin.plain());
    RunResult colour = check({"--colour", "--show", std::to_string(number), "gagwit.cfg"});
    EXPECT_EQ(colour.status, 0);
    EXPECT_EQ(colour.out, bulletin.colour());
    // The options anywhere, their values after "=", --color for --colour.
    EXPECT_EQ(check({"gagwit.cfg", "--show=" + std::to_string(number)}).out, bulletin.plain());
    // "--sh" is long enough to mean --show alone; "--s" would also fit --strict.
    EXPECT_EQ(check({"gagwit.cfg", "--color", "--sh", std::to_string(number)}).out,
              bulletin.colour());
    EXPECT_EQ(check({"--col", "gagwit.cfg", "--show", std::to_string(number)}).out,
              bulletin.colour());  // a beginning of both names of one option
  }
}

TEST_F(CheckShowTest, ShowRefusesWhatIsNoJokeNumber) {
  writeConfig({"Joke", "jokes.dat", "grey", "grey", "joke.ans", "joke.txt"});
  writeFile(dir / "jokes.dat", kJokes);
  struct Case {
    // The words as passed, in order; the configuration is not always last, and in one case it is
    // swallowed as the value of --show.
    std::vector<std::string> arguments;
    int status;
    std::string err;  // its first line
  } cases[] = {
      {{"--show", "3", "gagwit.cfg"}, 2, "gagwit-check: --show 3: jokes.dat holds 2 jokes"},
      {{"--show", "0", "gagwit.cfg"},
       2,
       "gagwit-check: --show takes a joke number, 1 or more: \"0\""},
      {{"--show", "-1", "gagwit.cfg"},
       2,
       "gagwit-check: --show takes a joke number, 1 or more: \"-1\""},
      {{"--show", "1x", "gagwit.cfg"},
       2,
       "gagwit-check: --show takes a joke number, 1 or more: \"1x\""},
      {{"--show", "99999999999999999999", "gagwit.cfg"},
       2,
       "gagwit-check: --show takes a joke number, 1 or more: \"99999999999999999999\""},
      {{"--show"},
       2,
       "gagwit-check: option '--show' requires an argument\n"
       "Try 'gagwit-check --help'.\n"},
      // The next word is the value, whatever it is.
      {{"--show", "gagwit.cfg"},
       2,
       "gagwit-check: --show takes a joke number, 1 or more: \"gagwit.cfg\""},
      {{"--show=", "gagwit.cfg"}, 2, "gagwit-check: --show takes a joke number, 1 or more: \"\""},
      {{"--no-repeat", "--show", "1", "gagwit.cfg"},
       2,
       "gagwit-check: --no-repeat does not go with --show\nTry 'gagwit-check --help'.\n"},
      {{"--colour", "gagwit.cfg"}, 2, "gagwit-check: --colour goes with --show N"},
      {{"--strict", "--show", "1", "gagwit.cfg"},
       2,
       "gagwit-check: --strict does not go with --show"},
      // Where a run would fail, the report says why, on standard error.
      {{"--show", "1", "none.cfg"}, 1, "Configuration file: NONE.CFG, not found from the folder"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.arguments[0] + " " + test.arguments.back());
    // The names in the folder are taken before and after, so that a refusal that creates or
    // removes a file fails the test.
    std::vector<std::string> before = listFolder(dir.path());
    RunResult result = testing::runCheckBinary(dir.path(), test.arguments);
    EXPECT_EQ(listFolder(dir.path()), before);
    EXPECT_EQ(result.status, test.status);
    EXPECT_EQ(result.out, "");
    // Compared as a beginning, since a case may give less than the whole text: the last one stops
    // before the folder's path, which differs from run to run.
    EXPECT_TRUE(result.err.starts_with(test.err)) << result.err;
  }
}

}  // namespace
}  // namespace gagwit
