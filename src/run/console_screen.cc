#include "run/console_screen.h"

#include "base/error_text.h"
#include "text/bbs_codes.h"
#include "text/shown_bytes.h"

namespace gagwit {
namespace {

constexpr std::size_t kScreenWidth = 80;

constexpr std::string_view kVersionLine = "Gagwit Version 2.0 by Zelvane";
constexpr std::string_view kTitleLine = "Zelvane's Joke of the Day";
constexpr std::string_view kNoticeLine =
    "(C) 2026 The Gagwit developers. Free to use, copy and share.";

constexpr std::string_view kHelp =
    "Usage: gagwit [OPTION]... CONFIG\n"
    "Writes the joke of the day: picks one joke at random from the joke data file\n"
    "that the configuration file CONFIG names, and writes it into a plain and an\n"
    "ANSI colour display file, framed by @CLS@ and @MORE@, for BBS software to show.\n"
    "Run it once a day.\n"
    "\n"
    "CONFIG holds six lines, each ending in CR LF:\n"
    "  1  the title shown above the joke\n"
    "  2  the joke data file: jokes stand between lines of exactly ***\n"
    "  3  the title's colour, such as BRIGHT WHITE\n"
    "  4  the jokes' colour, such as YELLOW\n"
    "  5  the colour display file (ANSI)\n"
    "  6  the plain display file\n"
    "File names are looked up from the folder gagwit starts in, not from the\n"
    "configuration's folder.\n"
    "\n"
    "Options, before CONFIG only:\n"
    "  --no-repeat  show every joke once, in a random order, before any joke again;\n"
    "               the rotation is kept in a file beside the plain display file,\n"
    "               named after it with .rotation added\n"
    "  --codes=FAMILY\n"
    "               frame the bulletin for the BBS family that shows it:\n"
    "               pcboard   @CLS@, @MORE@ (PCBoard and kin, Synchronet; default)\n"
    "               wildcat   @CLS@, @PAUSE@ (Wildcat!, Synchronet)\n"
    "               mystic    |CL, |PA (Mystic)\n"
    "               renegade  %CL, %PA (Renegade, Telegard)\n"
    "               none      neither line (ENiGMA, menus that clear and pause)\n"
    "  --help       show this help and exit\n"
    "  --version    show the version and exit\n"
    "  --           end the options: the next word is CONFIG, even if it starts\n"
    "               with -\n"
    "\n"
    "Exit status: 0 when both display files were written; 1 when the run failed and\n"
    "said why on standard error; 2 when no configuration was named (the usage\n"
    "screen) or --codes named no family.\n"
    "\n"
    "gagwit-check CONFIG checks a configuration without writing anything.\n"
    "See gagwit(1) and gagwit-check(1).\n";
constexpr std::string_view kVersion = "gagwit (Gagwit) 2.0\n";

// SGR 0 and cursor up one line, then a line end: the cursor ends where it was.
constexpr std::string_view kExitBytes = "\x1b[0m\x1b[1A\n";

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
  return {};
}

std::string_view runFailureText(RunFailure::Kind kind) {
  using Kind = RunFailure::Kind;
  switch (kind) {
    case Kind::kEndOfFile:
      return "Joke Data file ended inside the joke! - ";
    case Kind::kOpenFailed:
    case Kind::kReadFailed:
    case Kind::kLineTooLong:
      return "Cannot read Joke Data file! - ";
    case Kind::kStatusFailed:
    case Kind::kCreateFailed:
    case Kind::kWriteFailed:
      return "Cannot write Display file! - ";
    case Kind::kNoJokes:
      return "No Jokes in data file! - ";
    case Kind::kSameDisplayFile:
      return "Display files are the same file! - ";
    case Kind::kDisplayIsInput:
      return "Display file is an input file! - ";
    case Kind::kRandomFailed:
      return "Cannot draw a random joke! - ";
  }
  return {};
}

// Whether the message of `kind` ends with the system's reason.
bool givesReason(RunFailure::Kind kind) {
  using Kind = RunFailure::Kind;
  return kind == Kind::kStatusFailed || kind == Kind::kCreateFailed || kind == Kind::kWriteFailed ||
         kind == Kind::kRandomFailed;
}

}  // namespace

void ConsoleStream::setColour(ConsoleColour colour) { control(terminalCode(colour)); }

void ConsoleStream::clearScreen() {
  control("\x1b[2J\x1b[H");
  column_ = 0;
}

void ConsoleStream::text(std::string_view bytes) {
  std::string text = shownBytes(bytes);
  if (column_ != 0 && text.size() > kScreenWidth - column_) lineEnd();
  out_.write(text);
  column_ = (column_ + text.size()) % kScreenWidth;
}

void ConsoleStream::lineEnd() {
  out_.write("\n");
  column_ = 0;
}

void ConsoleStream::control(std::string_view bytes) {
  if (escapes_) out_.write(bytes);
}

void ConsoleStream::flush() { out_.flush(); }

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

void ConsoleStream::lines(std::string_view text) {
  out_.write(text);
  column_ = 0;
}

void ConsoleScreen::showHelp() {
  out_.lines(kHelp);
  out_.flush();
}

void ConsoleScreen::showVersion() {
  out_.lines(kVersion);
  out_.flush();
}

void ConsoleScreen::showConfigFailure(std::string_view argumentText) {
  err_.text("File Not Found! - ");
  err_.text(argumentText);
  err_.lineEnd();
  err_.flush();
}

void ConsoleScreen::showDataFailure() {
  err_.text("No Joke Data file Found!");
  err_.lineEnd();
  err_.flush();
}

void ConsoleScreen::showRunFailure(const RunFailure& failure) {
  err_.text(runFailureText(failure.kind));
  std::string reason = failure.reason;
  if (reason.empty() && failure.error != 0) reason = errorText(failure.error);
  bool given = !reason.empty() && givesReason(failure.kind);
  err_.text(given ? failure.name + ": " + reason : failure.name);
  err_.lineEnd();
  err_.flush();
}

void ConsoleScreen::showFailure(RunPhase phase, const RunFailure& failure,
                                std::string_view argumentText) {
  switch (phase) {
    case RunPhase::kNoConfig:
      showConfigFailure(argumentText);
      break;
    case RunPhase::kNoDataFile:
      showDataFailure();
      break;
    case RunPhase::kCountAndWrite:
      showRunFailure(failure);
      break;
    case RunPhase::kNone:
      break;
  }
}

void ConsoleScreen::showUnknownCodes(std::string_view family) {
  err_.text("gagwit: " + unknownFamily(family));
  err_.lineEnd();
  err_.flush();
}

void ConsoleScreen::showRotationRestart(std::string_view name) {
  err_.text("Rotation file damaged, a new cycle begins! - ");
  err_.text(name);
  err_.lineEnd();
  err_.flush();
}

void ConsoleScreen::resetConsole() {
  out_.control(exitBytes());
  out_.flush();
  err_.flush();
}

std::string_view ConsoleScreen::exitBytes() const {
  return out_.takesEscapes() ? kExitBytes : std::string_view();
}

}  // namespace gagwit
