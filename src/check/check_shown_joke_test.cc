// Which joke the display files show, as gagwit-check reports it.

#include "check/check_shown_joke.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os/system_wrapper.h"
#include "testing/check_fixture.h"
#include "testing/fixtures.h"
#include "testing/test_process.h"

namespace gagwit {
namespace {

using testing::crlf;
using testing::readFile;
using testing::RunResult;
using testing::writeFile;

// The running system, but in a time zone `offset` seconds ahead of UTC.
class ZonedSystem : public SystemWrapper {
 public:
  // The offset is seconds east of UTC, so a zone west of it takes a negative one: -3600 is an hour
  // behind.
  explicit ZonedSystem(std::int64_t offset) : SystemWrapper(realSystem()), offset_(offset) {}
  // The moment asked about is ignored: the zone has no summer time, and the expected texts do not
  // depend on where the test runs.
  std::int64_t utcOffsetSeconds(std::int64_t) override { return offset_; }

 private:
  std::int64_t offset_;
};

// Minutes are cut off, not rounded: 59 seconds past 00:05 still reads 00:05. The offset is added
// before the date is split off, so it can move the day. 951867000 is 2000-02-29 23:30 UTC, and
// five and a half hours more give 2000-03-01 05:00.
TEST(ShownJokeTest, TimesAreTheLocalCalendarsToTheMinute) {
  constexpr std::int64_t kSecond = 1'000'000'000;
  struct Case {
    std::int64_t seconds;
    std::int64_t offset;
    const char* text;
  } cases[] = {
      {0, 0, "1970-01-01 00:00"},
      {1798070700, 0, "2026-12-24 00:05"},
      {1798070700 + 59, 0, "2026-12-24 00:05"},
      {1798070700, -3600, "2026-12-23 23:05"},           // the day before, an hour west
      {951867000, 5 * 3600 + 1800, "2000-03-01 05:00"},  // past a leap day
  };
  for (const Case& test : cases) {
    ZonedSystem system(test.offset);
    // The table holds seconds for legibility, while localTimeText takes nanoseconds; the latest
    // moment, about 1.8e18 ns, still fits a signed 64-bit integer.
    EXPECT_EQ(localTimeText(system, test.seconds * kSecond), test.text) << test.seconds;
  }
}

using ShownJokeCheckTest = testing::CheckFixture;

// The report's line on a display file, with the time it was written made a pattern.
std::string lineOn(const std::string& report, const std::string& label) {
  // The first place the label stands is the one taken, so callers pass a label long enough to
  // occur on its own line alone.
  std::size_t at = report.find(label);
  // Returning a text instead of going on keeps substr from throwing on npos, and the failed
  // comparison then names the label that was not found.
  if (at == std::string::npos) return "(no line on " + label + ")";
  // Where no newline follows, the subtraction gives a huge count, and substr cuts it at the end of
  // the report.
  std::string line = report.substr(at, report.find('\n', at) - at);
  return testing::withTimesMasked(line);
}

// The display files are filled from --show's output instead of by a run, so the test knows which
// joke stands in each and can pair different ones, as a run stopped between its two renames would
// leave them.
TEST_F(ShownJokeCheckTest, EachDisplayFileSaysWhichJokeItShows) {
  writeConfig({"Joke", "jokes.dat", "grey", "yellow", "joke.ans", "joke.txt"});
  // Jokes 1 and 3 are the same.
  writeFile(dir / "jokes.dat",
            crlf({"***", "same", "***", "other", "line two", "***", "same", "***", "", "***"}));
  // Gives the bulletin of one joke, plain or colour, exactly as --show prints it, under the
  // configuration in place at the time of the call.
  auto show = [&](int joke, bool colour) {
    std::vector<std::string> arguments = {"--show", std::to_string(joke), "gagwit.cfg"};
    if (colour) arguments.push_back("--colour");
    return check(arguments).out;
  };
  const std::string plain = "Plain display file: joke.txt, found as joke.txt";
  const std::string colour = "Colour display file: joke.ans, found as joke.ans";
  const std::string none =
      ": shows none of the collection's jokes (an older collection, or edited by hand), written "
      "DATE";
  // Looked for in every case, since it must be there when the files differ and absent when they
  // agree.
  const std::string mixed = "Warning: the two display files show different jokes";
  struct Case {
    const char* comment;
    // For a joke with copies the report names the first one, whichever number was shown: 3 is
    // written here and "joke 1, the same as joke 3" is expected.
    int plainJoke;  // 0: the file holds no bulletin
    int colourJoke;
    std::string plainSaid;
    std::string colourSaid;
  } cases[] = {
      {"a pair of joke 2", 2, 2, ": shows joke 2, written DATE", ": shows joke 2, written DATE"},
      {"a joke that stands twice", 3, 3, ": shows joke 1, the same as joke 3, written DATE",
       ": shows joke 1, the same as joke 3, written DATE"},
      {"a joke of no lines", 4, 4, ": shows joke 4, written DATE", ": shows joke 4, written DATE"},
      {"a pair cut short between its renames", 1, 2,
       ": shows joke 1, the same as joke 3, written DATE", ": shows joke 2, written DATE"},
      {"a bulletin edited by hand", 0, 2, none, ": shows joke 2, written DATE"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.comment);
    // For 0, joke 2 is taken and "an edited " put before its first word. The frame stays whole and
    // the joke line becomes "an edited other", so the file is still read as a bulletin, but its
    // fingerprint matches no joke of the collection.
    std::string plainFile = show(test.plainJoke == 0 ? 2 : test.plainJoke, false);
    if (test.plainJoke == 0) plainFile.insert(plainFile.find("other"), "an edited ");
    writeFile(dir / "joke.txt", plainFile);
    writeFile(dir / "joke.ans", show(test.colourJoke, true));
    RunResult result = check();
    EXPECT_EQ(lineOn(result.out, plain + ":"), plain + test.plainSaid);
    EXPECT_EQ(lineOn(result.out, colour + ":"), colour + test.colourSaid);
    // The edited file counts as 0 and so never equals joke 2: a file that shows none of the jokes
    // beside one that shows a joke must raise the warning too.
    bool pair = test.plainJoke == test.colourJoke;
    EXPECT_EQ(result.out.find(mixed) == std::string::npos, pair) << result.out;
  }
  // After a run, both files show the joke it chose.
  ASSERT_EQ(testing::runBinary(dir.path(), {"gagwit.cfg"}).status, 0);
  // Which joke the run chose is not known here, so the test asks just that the plain file shows
  // some joke and that the two files do not disagree.
  RunResult ran = check();
  EXPECT_NE(lineOn(ran.out, plain + ":").find(": shows joke "), std::string::npos) << ran.out;
  EXPECT_EQ(ran.out.find(mixed), std::string::npos) << ran.out;
}

// A bulletin that a run wrote before the configuration or --codes changed shows its joke all the
// same, and says how it differs; one whose joke lines were edited shows none.
TEST_F(ShownJokeCheckTest, ABulletinWrittenOtherwiseShowsItsJokeAndHow) {
  // The configuration the check reads in the end. A bulletin made under another one is compared
  // with this, and the differences reported are those between the two.
  const std::vector<std::string> config = {"Joke",   "jokes.dat", "grey",
                                           "yellow", "joke.ans",  "joke.txt"};
  // Joke 2 stands three times: the same as the first copy after it.
  writeFile(dir / "jokes.dat", crlf({"***", "one", "***", "two", "lines", "***", "two", "lines",
                                     "***", "two", "lines", "***"}));
  const std::string plain = "Plain display file: joke.txt, found as joke.txt";
  const std::string colour = "Colour display file: joke.ans, found as joke.ans";
  const std::string mixed = "Warning: the two display files show different jokes";
  const std::string none =
      ": shows none of the collection's jokes (an older collection, or edited by hand), written "
      "DATE";
  struct Case {
    const char* comment;
    std::vector<std::string> writtenWith;  // the configuration and the options of the bulletin
    // Given to --show while the bulletin is made, and not to the later check, which therefore
    // expects the default family's frame.
    std::vector<std::string> options;
    std::string plainSaid;
    std::string colourSaid;
    // The bytes are the colour code and the text of joke 2's second line. Without the code the
    // joke lines no longer share one colour, so the reader cannot strip it from them all and takes
    // the file for no bulletin.
    std::string colourEdit = {};  // a joke line's bytes taken out of the colour file
  } cases[] = {
      {"the jokes' colour changed since",
       {"Joke", "jokes.dat", "grey", "green", "joke.ans", "joke.txt"},
       {},
       ": shows joke 2, the same as joke 3, written DATE",
       ": shows joke 2, the same as joke 3, with other colours, written DATE"},
      {"the title's colour changed since",
       {"Joke", "jokes.dat", "bright white", "yellow", "joke.ans", "joke.txt"},
       {},
       ": shows joke 2, the same as joke 3, written DATE",
       ": shows joke 2, the same as joke 3, with other colours, written DATE"},
      {"the title changed since",
       {"Old title", "jokes.dat", "grey", "yellow", "joke.ans", "joke.txt"},
       {},
       ": shows joke 2, the same as joke 3, with another title, written DATE",
       ": shows joke 2, the same as joke 3, with another title, written DATE"},
      {"written for another family",
       config,
       {"--codes=mystic"},
       ": shows joke 2, the same as joke 3, framed for --codes=mystic, written DATE",
       ": shows joke 2, the same as joke 3, framed for --codes=mystic, written DATE"},
      {"written for another family whose clear line is the same, its pause another",
       config,
       {"--codes=wildcat"},
       ": shows joke 2, the same as joke 3, framed for --codes=wildcat, written DATE",
       ": shows joke 2, the same as joke 3, framed for --codes=wildcat, written DATE"},
      {"a joke line without its colour",
       config,
       {},
       ": shows joke 2, the same as joke 3, written DATE",
       none,
       "\x1b[1;33;40mlines"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.comment);
    // The order matters: the bulletins are made under the old configuration, and the current one
    // is put back only before the check. Swapped, nothing would differ and no case would say so.
    writeConfig(test.writtenWith);
    for (bool isColour : {false, true}) {
      std::vector<std::string> arguments = test.options;
      arguments.insert(arguments.end(), {"--show", "2", "gagwit.cfg"});
      if (isColour) arguments.push_back("--colour");
      std::string bulletin = check(arguments).out;
      if (isColour && !test.colourEdit.empty()) {
        // If the bulletin did not hold these bytes, replace would throw on npos, so the case
        // cannot pass with an unedited file.
        bulletin.replace(bulletin.find(test.colourEdit), test.colourEdit.size(), "lines");
      }
      writeFile(dir / (isColour ? "joke.ans" : "joke.txt"), bulletin);
    }
    writeConfig(config);
    RunResult result = check();
    EXPECT_EQ(lineOn(result.out, plain + ":"), plain + test.plainSaid);
    EXPECT_EQ(lineOn(result.out, colour + ":"), colour + test.colourSaid);
    // Other colours, another title or another frame do not make the files disagree, because jokes
    // are compared by their text. Only the edited case, where the plain file shows joke 2 and the
    // colour file none, may warn.
    bool edited = !test.colourEdit.empty();
    EXPECT_EQ(result.out.find(mixed) != std::string::npos, edited) << result.out;
  }
}

}  // namespace
}  // namespace gagwit
