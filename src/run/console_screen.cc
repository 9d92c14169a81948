/*
 * Writes gagwit's fixed screens as a series of colours, texts and line ends, and leaves it to
 * ConsoleStream whether escape bytes really go out. Each show method flushes the stream it wrote
 * to before it returns, so a screen is out before the run goes on.
 */
#include "run/console_screen.h"

#include "run/run_options.h"
#include "text/bbs_codes.h"

namespace gagwit {
namespace {

// console_screen_test.cc spells out this line and the two below it, so a change here goes there
// too.
constexpr std::string_view kVersionLine = "Gagwit Version 2.0 by Zelvane";
constexpr std::string_view kTitleLine = "Zelvane's Joke of the Day";
constexpr std::string_view kNoticeLine =
    "(C) 2026 The Gagwit developers. Free to use, copy and share.";

// SGR 0 and cursor up one line, then a line end: the cursor ends where it was.
constexpr std::string_view kExitBytes = "\x1b[0m\x1b[1A\n";

}  // namespace

void ConsoleScreen::showProgramLines() {
  out_.setColour(ConsoleColour::kLightBlue);
  out_.text(kVersionLine);
  out_.lineEnd();
  out_.setColour(ConsoleColour::kWhite);
  out_.text(kTitleLine);
  out_.lineEnd();
  out_.text(kNoticeLine);
  out_.lineEnd();
}

void ConsoleScreen::showBanner() {
  showProgramLines();
  // showProgramLines leaves the colour at white, so it is set once more for what the run prints
  // next.
  out_.setColour(ConsoleColour::kLightGrey);
  out_.flush();
}

void ConsoleScreen::showUsage() {
  out_.clearScreen();
  out_.lineEnd();
  showProgramLines();
  out_.lineEnd();
  out_.setColour(ConsoleColour::kLightGreen);
  out_.text("Usage: ");
  out_.setColour(ConsoleColour::kYellow);
  out_.text("GAGWIT filename");
  out_.lineEnd();
  out_.lineEnd();
  out_.setColour(ConsoleColour::kLightBlue);
  out_.text("Where filename is the name of the configuration file.");
  out_.lineEnd();
  out_.flush();
}

void ConsoleScreen::showHelp() {
  out_.lines(kRunHelp);
  out_.flush();
}

void ConsoleScreen::showVersion() {
  out_.lines(kRunVersion);
  out_.flush();
}

void ConsoleScreen::showUnknownCodes(std::string_view family) {
  err_.text("gagwit: " + unknownFamily(family));
  err_.lineEnd();
  err_.flush();
}

void ConsoleScreen::resetConsole() {
  // This is empty where standard output takes no escapes, so a pipe or a file gets no stray line
  // end.
  out_.control(exitBytes());
  out_.flush();
  err_.flush();
}

std::string_view ConsoleScreen::exitBytes() const {
  return out_.takesEscapes() ? kExitBytes : std::string_view();
}

}  // namespace gagwit
