// Names with control bytes in them, from a configuration or a command line: both programs show
// them on the console and in the report as ^X, and a terminal acts on none of them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/fixtures.h"
#include "testing/test_process.h"

namespace gagwit {
namespace {

using testing::crlf;
using testing::RunResult;
using testing::TempDir;
using testing::writeFile;

// Whether `text` holds a byte that a terminal acts on: one below 0x20 but TAB and LF, or 0x7F.
bool holdsControlBytes(const std::string& text) {
  for (char byte : text) {
    auto value = static_cast<unsigned char>(byte);
    if ((value < 0x20 && value != '\t' && value != '\n') || value == 0x7F) return true;
  }
  return false;
}

TEST(ShownNamesTest, ControlBytesInNamesAreShownNotObeyed) {
  const std::string clear = "\x1b[2J";
  const std::string retitle = "\x1b]0;owned\x07";
  struct Case {
    const char* comment;
    std::vector<std::string> config;  // empty: none written
    std::string argument;
    std::string data;  // a joke data file of that name, where not empty
    std::string said;  // the message line, as both programs show it
  } cases[] = {
      {"a missing configuration named on the command line",
       {},
       clear + "x.cfg",
       "",
       "File Not Found! - ^[[2JX.CFG"},
      {"a display file in a missing folder",
       {"Joke", "jokes.dat", "grey", "grey", "joke.ans", retitle + "/joke.txt"},
       "gagwit.cfg",
       "jokes.dat",
       "Cannot write Display file! - ^[]0;owned^G/joke.txt: No such file or directory"},
      {"one name for both display files",
       {"Joke", "jokes.dat", "grey", "grey", "a\x7f.txt", "a\x7f.txt"},
       "gagwit.cfg",
       "jokes.dat",
       "Display files are the same file! - a^?.txt"},
#ifndef _WIN32
      {"a data file of too few jokes",
       {"Joke", "j" + clear + ".dat", "grey", "grey", "joke.ans", "joke.txt"},
       "gagwit.cfg",
       "j" + clear + ".dat",
       "No Jokes in data file! - j^[[2J.dat"},
      {"a display file that is the data file",
       {"Joke", "j" + clear + ".dat", "grey", "grey", "j" + clear + ".dat", "joke.txt"},
       "gagwit.cfg",
       "j" + clear + ".dat",
       "Display file is an input file! - j^[[2J.dat"},
#endif
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.comment);
    TempDir dir;
    if (!test.config.empty()) writeFile(dir / "gagwit.cfg", crlf(test.config));
    if (!test.data.empty()) {
      bool few = test.said.starts_with("No Jokes");
      writeFile(dir / test.data, few ? "***\r\none\r\n" : "***\r\none\r\n***\r\ntwo\r\n***\r\n");
    }
    RunResult ran = testing::runBinary(dir.path(), {test.argument});
    EXPECT_EQ(ran.status, 1);
    EXPECT_NE(ran.err.find(test.said), std::string::npos) << ran.err;
    EXPECT_FALSE(holdsControlBytes(ran.err + ran.out)) << ran.err;
    RunResult checked = testing::runCheckBinary(dir.path(), {test.argument});
    EXPECT_EQ(checked.status, 1);
    EXPECT_NE(checked.out.find(test.said), std::string::npos) << checked.out;
    EXPECT_FALSE(holdsControlBytes(checked.out + checked.err)) << checked.out;
  }
}

}  // namespace
}  // namespace gagwit
