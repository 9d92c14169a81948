#ifndef GAGWIT_CONSOLE_CONSOLE_STREAM_H_
#define GAGWIT_CONSOLE_CONSOLE_STREAM_H_

// A console stream as the screens write to it: text in an 80-column screen's lines, colours and
// clearing only where the stream takes them.

#include <cstddef>
#include <string_view>

#include "console/console_output.h"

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

}  // namespace gagwit

#endif  // GAGWIT_CONSOLE_CONSOLE_STREAM_H_
