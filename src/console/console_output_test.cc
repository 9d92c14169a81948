/*
 * Tests console output against a System whose console is held in memory. MemoryConsole takes a few
 * bytes per call and can interrupt or fail, so the first three tests drive ConsoleBuffer, alone or
 * under a ConsoleStreamBuffer, and compare the bytes that arrived per stream. The last test sets
 * its variables and terminal answer and checks the free function consoleTakesEscapes().
 */
#include "console/console_output.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "os/system_wrapper.h"

namespace gagwit {
namespace {

// A console and an environment held in memory; the console takes `mostPerWrite` bytes a call
// and fails every call after `failAfter` calls.
class MemoryConsole : public SystemWrapper {
 public:
  MemoryConsole() : SystemWrapper(realSystem()) {}

  // An unset name gives nullopt and an empty variable gives "", which the NO_COLOR cases below
  // need told apart.
  std::optional<std::string> environment(const std::string& name) override {
    auto found = variables.find(name);
    if (found == variables.end()) return std::nullopt;
    return found->second;
  }
  bool consoleTakesEscapes(int) override { return terminal; }
  Error writeConsole(int stream, const char* bytes, std::size_t size, std::size_t& count) override {
    // Interrupted and failed calls count too. With failAfter at 1, the first call is served and
    // all later ones give EIO.
    if (calls++ >= failAfter) return EIO;
    if (interruptNext) {
      interruptNext = false;
      return EINTR;
    }
    // A short write: the 13 bytes of "Cannot write\n" need five calls, of 3, 3, 3, 3 and 1 bytes.
    count = std::min(size, mostPerWrite);
    written[stream].append(bytes, count);
    return 0;
  }

  std::map<std::string, std::string> variables;
  bool terminal = true;
  std::size_t mostPerWrite = 3;
  int failAfter = 1000;
  int calls = 0;
  bool interruptNext = false;
  std::map<int, std::string> written;
};

TEST(ConsoleOutputTest, BytesReachTheStreamWhenFlushedWhateverTheSystemTakesAtOnce) {
  MemoryConsole console;
  console.interruptNext = true;
  {
    ConsoleBuffer buffer(console, 2);
    buffer.write("Cannot write\n");
    // Nothing may arrive before the flush; operator[] makes an empty entry for a stream not yet
    // written to.
    EXPECT_EQ(console.written[2], "");
    buffer.flush();
    EXPECT_EQ(console.written[2], "Cannot write\n");
    // Left unflushed on purpose: the buffer's destructor at the end of this scope has to deliver
    // it.
    buffer.write("rest");
  }
  EXPECT_EQ(console.written[2], "Cannot write\nrest");
  EXPECT_EQ(console.written[1], "");
}

TEST(ConsoleOutputTest, AFailingWriteIsDropped) {
  MemoryConsole console;
  console.failAfter = 1;
  ConsoleBuffer buffer(console, 1);
  buffer.write("banner line");
  buffer.flush();
  // The first call took 3 bytes and the second failed, so the other 8 are lost.
  EXPECT_EQ(console.written[1], "ban");
  buffer.write("more");
  buffer.flush();
  EXPECT_EQ(console.written[1], "ban");
}

TEST(ConsoleOutputTest, AStreamOverTheConsoleWritesThroughItAndNeverFails) {
  MemoryConsole console;
  console.failAfter = 1;
  ConsoleBuffer buffer(console, 1);
  ConsoleStreamBuffer streamBuffer(buffer);
  std::ostream out(&streamBuffer);
  out << "report" << ' ' << 3 << std::flush;
  // A sync() that reported failure would set badbit on the stream, so the lost bytes must not show
  // here.
  EXPECT_TRUE(out.good());
  EXPECT_EQ(console.written[1], "rep");
}

TEST(ConsoleOutputTest, EscapesOnlyOnATerminalThatTheEnvironmentAllows) {
  struct Case {
    const char* comment;
    std::map<std::string, std::string> variables;
    bool terminal;
    bool escapes;
  } cases[] = {
      {"a terminal", {{"TERM", "xterm"}}, true, true},
      {"no TERM at all", {}, true, true},
      {"not a terminal", {{"TERM", "xterm"}}, false, false},
      {"NO_COLOR set", {{"NO_COLOR", "1"}}, true, false},
      {"NO_COLOR empty", {{"NO_COLOR", ""}}, true, true},
      {"a dumb terminal", {{"TERM", "dumb"}}, true, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.comment);
    MemoryConsole console;
    console.variables = test.variables;
    console.terminal = test.terminal;
    // The call with two arguments is the free function under test; the member of the same name
    // only supplies the terminal's answer.
    EXPECT_EQ(consoleTakesEscapes(console, 1), test.escapes);
  }
}

}  // namespace
}  // namespace gagwit
