// Runs of the built gagwit binary in a fresh folder, checking the exit status, both console
// streams and both display files byte for byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/end_to_end_fixture.h"

namespace gagwit {
namespace {

using testing::Bulletin;
using testing::crlf;
using testing::fileExists;
using testing::kBanner;
using testing::kEarlierPlain;
using testing::readFile;
using testing::RunResult;
using testing::writeFile;

// An empty subclass that gives the tests their suite name. dir, run(), writeConfig() and the
// helpers for earlier bulletins are inherited, and GoogleTest builds a new fixture object for each
// test.
class EndToEndTest : public testing::EndToEndFixture {};

TEST_F(EndToEndTest, FullRunWritesBothFilesExactly) {
  writeConfig();
  // Only text between two separators is a joke, so the title before the first and the unfinished
  // piece after the last must not appear. That leaves one joke to choose, which lets the output be
  // compared byte for byte.
  writeFile(dir / "jokes.dat", crlf({"My jokes, one per night", "***", "Why the long face?",
                                     "\x1b[5mNeigh.", "***", "not yet finished"}));
  // If the new text were written over the old without cutting it off, the remaining x's would
  // follow the bulletin and break the comparison below.
  writeFile(dir / "joke.txt", std::string(5000, 'x'));  // a longer earlier bulletin
  RunResult result = run();
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kBanner);
  EXPECT_EQ(result.err, "");
  // The plain file leaves out the configured colours but keeps the joke's own escape sequence. Its
  // blank lines hold one space each.
  EXPECT_EQ(readFile(dir / "joke.txt"),
            "@CLS@\r\n \r\n \r\n \r\n \r\n \r\nJoke\r\n \r\n \r\n"
            "Why the long face?\r\n\x1b[5mNeigh.\r\n \r\n \r\n \r\n@MORE@\r\n");
  // The joke's colour is set again on each of its lines, ahead of any escape the line brings
  // itself, and a last line resets the colours.
  EXPECT_EQ(readFile(dir / "joke.ans"),
            "@CLS@\r\n \r\n \r\n \r\n \r\n \r\n\x1b[1;37;40mJoke\r\n \r\n \r\n"
            "\x1b[1;33;40mWhy the long face?\r\n\x1b[1;33;40m\x1b[5mNeigh.\r\n"
            " \r\n \r\n \r\n@MORE@\r\n\x1b[0m\r\n");
}

TEST_F(EndToEndTest, EachRunShowsOneWholeJoke) {
  writeConfig();
  // Four separators frame three jokes. The third is a single empty line, which still counts as a
  // joke.
  writeFile(dir / "jokes.dat", crlf({"***", "one", "***", "two", "two b", "***", "", "***"}));
  const std::vector<std::vector<std::string>> jokes = {{"one"}, {"two", "two b"}, {""}};
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(run().status, 0);
    std::string plain = readFile(dir / "joke.txt");
    auto bulletin = [](const std::vector<std::string>& joke) {
      return Bulletin{"Joke", joke, "\x1b[1;37;40m", "\x1b[1;33;40m"};
    };
    // The choice of joke is left open, so the plain file is compared with the bulletin of each. A
    // joke cut short, such as "two" without "two b", matches none of them and stops the test.
    auto shown = std::find_if(jokes.begin(), jokes.end(),
                              [&](const auto& joke) { return plain == bulletin(joke).plain(); });
    ASSERT_NE(shown, jokes.end()) << plain;
    // Both files must come from the same choice: the colour file is held against the joke just
    // recognised in the plain one.
    EXPECT_EQ(readFile(dir / "joke.ans"), bulletin(*shown).colour());
  }
}

TEST_F(EndToEndTest, ConfigurationNotFound) {
  // Five lines, with the sixth, the plain display file, left out. A configuration cut short is
  // reported just like a missing one.
  writeFile(dir / "short.cfg", crlf({"Joke", "jokes.dat", "grey", "grey", "joke.ans"}));
  testing::makeFolder(dir / "folder.cfg");
  // "File Not Found! - " takes 18 characters, so 63 more make 81, one past an 80-column line. The
  // expected message therefore puts the name on a line of its own.
  const std::string longName(63, 'n');
  // A device that reads as endless NUL bytes (/dev/zero) or as nothing at all (NUL).
  std::string device = testing::deviceName();
  // The message shows the name in capitals. Only a to z change, by 32 in ASCII: 'd' (100) becomes
  // 'D' (68), while slashes stay.
  std::transform(device.begin(), device.end(), device.begin(),
                 [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
  // Several arguments are joined with spaces into one name, as "NO SUCH FILE" shows.
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"my.cfg"}, "File Not Found! - MY.CFG\n"},
      {{"short.cfg"}, "File Not Found! - SHORT.CFG\n"},
      {{"folder.cfg"}, "File Not Found! - FOLDER.CFG\n"},
      {{"no", "such", "file"}, "File Not Found! - NO SUCH FILE\n"},
      {{longName}, "File Not Found! - \n" + std::string(63, 'N') + "\n"},
      {{testing::deviceName()}, "File Not Found! - " + device + "\n"},
  };
  // Written once for all the cases, so the check after the loop covers every failed run.
  writeEarlierBulletins();
  for (const Case& test : cases) {
    SCOPED_TRACE(test.message);
    RunResult result = run(test.arguments);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, kBanner);
    EXPECT_EQ(result.err, test.message);
  }
  expectEarlierBulletinsKept();
}

TEST_F(EndToEndTest, JokeDataFileNotFound) {
  testing::makeFolder(dir / "folder");
  // A folder, a device and an empty name must end in the same message as a file that is not there.
  std::vector<std::string> names = {"missing.dat", "folder", testing::deviceName(), ""};
  if (testing::makeFifo(dir / "fifo")) names.push_back("fifo");  // a FIFO is read only once
  writeEarlierBulletins();
  for (const std::string& data : names) {
    SCOPED_TRACE(data);
    writeConfig(data);
    RunResult result = run();
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, kBanner);
    EXPECT_EQ(result.err, "No Joke Data file Found!\n");
  }
  expectEarlierBulletinsKept();
}

TEST_F(EndToEndTest, FewerThanTwoSeparatorsTouchNoDisplayFile) {
  writeConfig();
  writeEarlierBulletins();
  // These hold no separator, none and one. A joke needs one on either side, so "half" is not a
  // joke yet.
  for (const std::string& data :
       {std::string(), crlf({"a joke with no frame"}), crlf({"***", "half"})}) {
    writeFile(dir / "jokes.dat", data);
    RunResult result = run();
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "No Jokes in data file! - jokes.dat\n");
  }
  expectEarlierBulletinsKept();
  // With no earlier bulletin, none is created.
  std::remove((dir / "joke.txt").c_str());
  std::remove((dir / "joke.ans").c_str());
  // jokes.dat still holds the last data of the loop, with its single separator, so this run fails
  // for the same reason.
  EXPECT_EQ(run().status, 1);
  EXPECT_FALSE(fileExists(dir / "joke.txt"));
  EXPECT_FALSE(fileExists(dir / "joke.ans"));
}

TEST_F(EndToEndTest, NamesAreFoundInAnyCase) {
  testing::makeFolder(dir / "Bbs");
  // The argument and the names inside the configuration differ in case from those on disk. New.Ans
  // does not exist yet: its folder is matched to Bbs, and the file gets its name as written.
  writeFile(dir / "Bbs/Gagwit.Cfg",
            crlf({"Joke", "BBS/JOKES.DAT", "grey", "grey", "bbs/New.Ans", "BBS/JOKE.TXT"}));
  writeFile(dir / "Bbs/Jokes.dat", crlf({"***", "one", "***"}));
  writeFile(dir / "Bbs/joke.txt", kEarlierPlain);
  RunResult result = run({"bbs/gagwit.cfg"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(readFile(dir / "Bbs/joke.txt"), (Bulletin{"Joke", {"one"}, "", ""}.plain()));
  EXPECT_EQ(readFile(dir / "Bbs/New.Ans").substr(0, 5), "@CLS@");
  // Where case matters, a second file JOKE.TXT beside joke.txt would mean that the existing one
  // had not been found.
  if (!testing::namesIgnoreCase()) {
    EXPECT_FALSE(fileExists(dir / "Bbs/JOKE.TXT"));
  }
}

TEST_F(EndToEndTest, DisplayFilesMayNotOverwriteAnInput) {
  const std::string jokes = crlf({"***", "one", "***"});
  writeFile(dir / "jokes.dat", jokes);
  // A second name for the same file, which comparing paths as text could not reveal.
  std::filesystem::create_hard_link(dir / "jokes.dat", dir / "hard.dat");
  // Messages name files as resolved: in the case found on disk, or as written where names
  // ignore case anyway.
  bool asWritten = testing::namesIgnoreCase();
  struct Case {
    std::string colour;
    std::string plain;
    std::string message;
  };
  // When both display files are one, the message names the second, the plain file. Otherwise it
  // names the one that meets an input.
  std::vector<Case> cases = {
      {"same.txt", "same.txt", "Display files are the same file! - same.txt\n"},
      {"same.txt", "./same.txt", "Display files are the same file! - ./same.txt\n"},
      {"joke.ans", "jokes.dat", "Display file is an input file! - jokes.dat\n"},
      {"joke.ans", "hard.dat", "Display file is an input file! - hard.dat\n"},
      // Named as the configuration names them, found in any case.
      {"JOKES.DAT", "joke.txt", "Display file is an input file! - JOKES.DAT\n"},
      {"GAGWIT.CFG", "joke.txt", "Display file is an input file! - GAGWIT.CFG\n"},
  };
  // Only where names ignore case do these two spellings mean one file.
  if (asWritten) {
    cases.push_back({"same.txt", "SAME.TXT", "Display files are the same file! - SAME.TXT\n"});
  }
  if (testing::makeSymbolicLink("jokes.dat", dir / "link.dat")) {
    cases.push_back({"joke.ans", "link.dat", "Display file is an input file! - link.dat\n"});
  }
  // Two links to one file that is not there yet: the run would write it twice.
  if (testing::makeSymbolicLink("same.txt", dir / "a.lnk") &&
      testing::makeSymbolicLink("./same.txt", dir / "b.lnk")) {
    // The links' texts differ, "same.txt" and "./same.txt", so they must be followed to a common
    // target although nothing exists there.
    cases.push_back({"a.lnk", "b.lnk", "Display files are the same file! - b.lnk\n"});
    cases.push_back({"a.lnk", "same.txt", "Display files are the same file! - same.txt\n"});
  }
  for (const Case& test : cases) {
    SCOPED_TRACE(test.message);
    writeConfig("jokes.dat", test.colour, test.plain);
    // Read back after writing, because each case has its own configuration and the run must leave
    // it unchanged.
    std::string config = readFile(dir / "gagwit.cfg");
    RunResult result = run();
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, test.message);
    // A refusal must come before anything is written: the inputs keep their bytes, and even the
    // display file that was acceptable, such as joke.ans beside jokes.dat, is not created.
    EXPECT_EQ(readFile(dir / "jokes.dat"), jokes);
    EXPECT_EQ(readFile(dir / "gagwit.cfg"), config);
    EXPECT_FALSE(fileExists(dir / "same.txt"));
    EXPECT_FALSE(fileExists(dir / "joke.txt"));
    EXPECT_FALSE(fileExists(dir / "joke.ans"));
  }
}

TEST_F(EndToEndTest, DisplayFileThatCannotBeWritten) {
  writeFile(dir / "jokes.dat", crlf({"***", "one", "***"}));
  testing::makeFolder(dir / "folder");
  struct Case {
    const char* colour;
    const char* reason;
  } cases[] = {
      {"", "No such file or directory"},
      {"folder", "Is a directory"},
      {"folder/", "Is a directory"},
      {"missing/joke.ans", "No such file or directory"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.colour);
    // Written afresh for each case, so that the checks below do not depend on what an earlier run
    // left.
    writeEarlierBulletins();
    writeConfig("jokes.dat", test.colour, "joke.txt");
    RunResult result = run();
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Cannot write Display file! - " + std::string(test.colour) + ": " +
                              test.reason + "\n");
    // Only the colour file is at fault, yet the plain one must keep its old text: the two are not
    // updated by halves.
    EXPECT_EQ(readFile(dir / "joke.txt"), kEarlierPlain);
    // The full listing also shows that a failed run leaves no extra file behind.
    EXPECT_EQ(
        testing::listFolder(dir.path()),
        (std::vector<std::string>{"folder", "gagwit.cfg", "joke.ans", "joke.txt", "jokes.dat"}));
  }
  // Now the colour file is fine and the plain one has no folder, so the message must name the
  // plain one.
  writeConfig("jokes.dat", "joke.ans", "missing/joke.txt");
  RunResult result = run();
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "Cannot write Display file! - missing/joke.txt: No such file or directory\n");
  // Linux's /dev/full opens normally but fails each write for lack of space, which tests an error
  // that comes after opening. Systems without it skip this part.
  if (fileExists("/dev/full")) {
    writeConfig("jokes.dat", "/dev/full", "joke.txt");
    result = run();
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Cannot write Display file! - /dev/full: No space left on device\n");
  }
}

}  // namespace
}  // namespace gagwit
