#ifndef GAGWIT_RUN_CONSOLE_SCREEN_H_
#define GAGWIT_RUN_CONSOLE_SCREEN_H_

// What the program shows on the console: the banner, the usage screen, the failure messages and
// the reset of the exit step.

#include <cstddef>
#include <string_view>

#include "base/run_failure.h"
#include "run/console_output.h"

namespace gagwit {

// Colours of the PC text palette that the screens use.
enum class ConsoleColour {
  kLightGrey = 7,
  kLightBlue = 9,
  kLightGreen = 10,
  kYellow = 14,
  kWhite = 15
};

// One console stream with the column of its cursor on an 80-column screen. Colour changes,
// clearing and other control bytes reach the stream only when `escapes` allows them (a terminal
// that takes them); text and line ends always do. Write errors are ignored: the console never
// stops a run.
class ConsoleStream {
 public:
  ConsoleStream(ConsoleOutput& out, bool escapes) : out_(out), escapes_(escapes) {}

  // Sets the foreground to `colour` on black.
  void setColour(ConsoleColour colour);
  // Clears the screen and puts the cursor at its top left.
  void clearScreen();
  // Writes `bytes` as text, its control bytes shown rather than acted on (see shownBytes); text
  // that does not fit in the rest of the line starts on the next one.
  void text(std::string_view bytes);
  void lineEnd();
  // Writes `text`, whole lines ending in LF, as it is.
  void lines(std::string_view text);
  // Writes `bytes` as they are, where escapes are allowed only.
  void control(std::string_view bytes);
  // Whether escapes are allowed.
  bool takesEscapes() const { return escapes_; }
  void flush();

 private:
  ConsoleOutput& out_;
  bool escapes_;
  std::size_t column_ = 0;
};

// The screens, written to standard output (`out`) and standard error (`err`).
// Where a run stands; it only moves forward. Every failure of a run means what its phase says,
// and gagwit-check, which takes the same steps, tells it the same way.
enum class RunPhase {
  kNone,           // before the configuration file is read: the usage path
  kNoConfig,       // reading the configuration file
  kNoDataFile,     // opening the joke data file
  kCountAndWrite,  // the counting pass, the choice and the display files: to the end
};

class ConsoleScreen {
 public:
  ConsoleScreen(ConsoleStream& out, ConsoleStream& err) : out_(out), err_(err) {}

  // The three-line banner of a run; leaves the colour at light grey.
  void showBanner();
  // The usage screen of a run without argument, on a cleared screen.
  void showUsage();
  // The answer to --help: what the program does, its configuration, options and exit statuses,
  // as plain text on standard output.
  void showHelp();
  // The answer to --version.
  void showVersion();
  // "File Not Found! - " and the argument text.
  void showConfigFailure(std::string_view argumentText);
  // "No Joke Data file Found!".
  void showDataFailure();
  // The message for a failure after the joke data file was counted, naming the file concerned;
  // for the display files and the random choice, with the system's reason.
  void showRunFailure(const RunFailure& failure);
  // The message of `failure`, met in `phase` of a run for `argumentText`: one of the three above,
  // or none before the configuration is read.
  void showFailure(RunPhase phase, const RunFailure& failure, std::string_view argumentText);
  // That `family`, given to --codes=, names no family of BBS codes.
  void showUnknownCodes(std::string_view family);
  // That the rotation file `name` could not be read as one, so a new cycle begins.
  void showRotationRestart(std::string_view name);
  // The exit step: resets the terminal's colours without leaving a blank line.
  void resetConsole();
  // What the exit step writes to standard output.
  std::string_view exitBytes() const;

 private:
  // The version, title and notice lines, in their colours.
  void showProgramLines();

  ConsoleStream& out_;
  ConsoleStream& err_;
};

}  // namespace gagwit

#endif  // GAGWIT_RUN_CONSOLE_SCREEN_H_
