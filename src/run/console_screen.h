#ifndef GAGWIT_RUN_CONSOLE_SCREEN_H_
#define GAGWIT_RUN_CONSOLE_SCREEN_H_

// What gagwit shows on the console: the banner, the usage screen, the answers to --help and
// --version, the failure messages and the reset of the exit step.

#include <string_view>

#include "console/console_stream.h"
#include "steps/failure_screen.h"

namespace gagwit {

// The screens, written to standard output (`out`) and standard error (`err`).
class ConsoleScreen {
 public:
  ConsoleScreen(ConsoleStream& out, ConsoleStream& err) : out_(out), err_(err), failures_(err) {}

  // The three-line banner of a run; leaves the colour at light grey.
  void showBanner();
  // The usage screen of a run without argument, on a cleared screen.
  void showUsage();
  // The answer to --help: what the program does, its configuration, options and exit statuses,
  // as plain text on standard output.
  void showHelp();
  // The answer to --version.
  void showVersion();
  // That `family`, given to --codes=, names no family of BBS codes.
  void showUnknownCodes(std::string_view family);
  // The messages of a run's failures, on standard error.
  FailureScreen& failures() { return failures_; }
  // The exit step: resets the terminal's colours without leaving a blank line.
  void resetConsole();
  // What the exit step writes to standard output.
  std::string_view exitBytes() const;

 private:
  // The version, title and notice lines, in their colours.
  void showProgramLines();

  ConsoleStream& out_;
  ConsoleStream& err_;
  FailureScreen failures_;
};

}  // namespace gagwit

#endif  // GAGWIT_RUN_CONSOLE_SCREEN_H_
