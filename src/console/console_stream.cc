/*
 * Writes screen text to a ConsoleOutput while keeping column_, the cursor's place on an 80-column
 * line. Colours and clearing go through control(), which drops them where escapes are not allowed.
 */
#include "console/console_stream.h"

#include <string>

#include "text/shown_bytes.h"

namespace gagwit {
namespace {

constexpr std::size_t kScreenWidth = 80;

std::string_view terminalCode(ConsoleColour colour) {
  switch (colour) {
    case ConsoleColour::kLightGrey:
      return "\x1b[0;37;40m";
    case ConsoleColour::kLightBlue:
      return "\x1b[1;34;40m";
    case ConsoleColour::kLightGreen:
      return "\x1b[1;32;40m";
    case ConsoleColour::kYellow:
      return "\x1b[1;33;40m";
    case ConsoleColour::kWhite:
      return "\x1b[1;37;40m";
  }
  // Reached only by a value that is no enumerator.
  return {};
}

}  // namespace

void ConsoleStream::setColour(ConsoleColour colour) { control(terminalCode(colour)); }

void ConsoleStream::clearScreen() {
  control("\x1b[2J\x1b[H");
  column_ = 0;
}

void ConsoleStream::text(std::string_view bytes) {
  std::string text = shownBytes(bytes);
  // Sizes are those of the shown form. At column 70, 10 bytes still fit and 11 start a new line;
  // column_ stays below 80, so the subtraction cannot wrap.
  if (column_ != 0 && text.size() > kScreenWidth - column_) lineEnd();
  out_.write(text);
  column_ = (column_ + text.size()) % kScreenWidth;
}

void ConsoleStream::lineEnd() {
  out_.write("\n");
  column_ = 0;
}

void ConsoleStream::lines(std::string_view text) {
  out_.write(text);
  column_ = 0;
}

void ConsoleStream::control(std::string_view bytes) {
  if (escapes_) out_.write(bytes);
}

void ConsoleStream::flush() { out_.flush(); }

}  // namespace gagwit
