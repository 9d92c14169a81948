// WWIV's codes, as its output of a shown file acts on them: a "|" followed by a digit, "#", "@",
// "{" or "[", a Ctrl-C or Ctrl-O followed by the bytes it takes, and a form feed.

#include <cstddef>

#include "text/acting_codes_internal.h"

namespace gagwit {
namespace {

constexpr std::string_view kWwiv = "WWIV";
constexpr std::string_view kColour = "changes the joke's colour";
constexpr std::string_view kPause = "pauses for a key";
constexpr std::string_view kClears = "clears the caller's screen";
constexpr std::string_view kCallersData = "prints the caller's data";
constexpr char kCtrlC = '\x03';
constexpr char kFormFeed = '\x0c';
constexpr char kCtrlO = '\x0f';

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// What the macro "|@X" (or Ctrl-O, any byte, X) does: the letters of the caller's record print
// it, the board's its own, "!" pauses, and any other is dropped from the line.
std::string_view macroEffect(char letter) {
  constexpr std::string_view kCallers = "~#$*-&%oABbCcDdEeFfGgIiKkLlMmNnOpRrSsTUXZz";
  constexpr std::string_view kBoards = "@/:;JjPtuWYya";
  if (letter == '!') return kPause;
  if (kCallers.find(letter) != std::string_view::npos) return kCallersData;
  if (kBoards.find(letter) != std::string_view::npos) return "prints the board's data";
  return "is dropped from the line";
}

// What the expression "|{...}" does, by its first word.
std::string_view expressionEffect(std::string_view expression) {
  std::size_t first = expression.find_first_not_of(' ');
  expression = first == std::string_view::npos ? "" : expression.substr(first);
  std::string_view word = expression.substr(0, expression.find_first_of(" .("));
  if (word == "pausescr") return kPause;
  if (word == "sleep") return "holds the caller's screen";
  if (word == "set") return "changes the caller's settings";
  if (word == "user") return kCallersData;
  return "is replaced with what the board makes of it";
}

// The bytes of the movement code "|[" at `at`, digits and ";" then a letter that moves the
// cursor or clears, or 0 where it is none; its effect in `effect`.
std::size_t movementSize(std::string_view line, std::size_t at, std::string_view& effect) {
  std::size_t end = line.find_first_not_of("0123456789;", at + 2);
  if (end == std::string_view::npos) return 0;
  std::string_view numbers = line.substr(at + 2, end - at - 2);
  switch (line[end]) {
    case 'A':
    case 'B':
    case 'C':
    case 'D':
      effect = "moves the cursor";
      break;
    case 'H':
      if (numbers.find(';') == std::string_view::npos) return 0;
      effect = "moves the cursor";
      break;
    case 'J':
      effect = kClears;
      break;
    case 'K':
      effect = "clears the line";
      break;
    default:
      return 0;
  }
  return end + 1 - at;
}

// The WWIV code "|X..." at `at`, if it is one: its bytes, or 0.
std::size_t pipeCodeSize(std::string_view line, std::size_t at, std::string_view& effect) {
  if (line[at] != '|' || at + 1 >= line.size()) return 0;
  char after = at + 2 < line.size() ? line[at + 2] : '\0';
  switch (line[at + 1]) {
    case '@':  // the letter after it, or, at the line's end, none
      effect = macroEffect(after);
      return at + 2 < line.size() ? 3 : 2;
    case '#':  // a digit after it, or colour 0
      effect = kColour;
      return isDigit(after) ? 3 : 2;
    case '{':  // an expression up to its "}"; without one it is shown
      if (std::size_t close = line.find('}', at + 2); close != std::string_view::npos) {
        effect = expressionEffect(line.substr(at + 2, close - at - 2));
        return close + 1 - at;
      }
      return 0;
    case '[':
      return movementSize(line, at, effect);
    default:  // one or two digits are a colour
      effect = kColour;
      return isDigit(line[at + 1]) ? (isDigit(after) ? 3 : 2) : 0;
  }
}

// The WWIV code of control bytes at `at`, if it is one: its bytes, or 0.
std::size_t controlCodeSize(std::string_view line, std::size_t at, std::string_view& effect) {
  switch (line[at]) {
    case kCtrlC:  // the byte after it is a colour
      effect = kColour;
      return at + 1 < line.size() ? 2 : 0;
    case kCtrlO:  // the second byte after it is a macro's letter
      if (at + 2 >= line.size()) return 0;
      effect = macroEffect(line[at + 2]);
      return 3;
    case kFormFeed:
      effect = kClears;
      return 1;
    default:
      return 0;
  }
}

}  // namespace

void findPipeColours(std::string_view line, std::vector<ActingCode>& found,
                     std::string_view board) {
  for (std::size_t at = line.find('|'); at != std::string_view::npos && at + 2 < line.size();
       at = line.find('|', at + 1)) {
    if (isDigit(line[at + 1]) && isDigit(line[at + 2]) &&
        (line[at + 1] - '0') * 10 + (line[at + 2] - '0') <= 23) {
      found.push_back({at, 3, at + 1, false, board, kColour});
    }
  }
}

void findWwivCodes(std::string_view line, std::vector<ActingCode>& found) {
  // As WWIV reads a line: a code's bytes start none.
  for (std::size_t at = 0; at < line.size(); ++at) {
    std::string_view effect;
    if (std::size_t size = pipeCodeSize(line, at, effect)) {
      found.push_back({at, size, at + 1, false, kWwiv, effect});
      at += size - 1;
    } else if (std::size_t size = controlCodeSize(line, at, effect)) {
      found.push_back({at, size, at, true, kWwiv, effect});
      at += size - 1;
    }
  }
}

}  // namespace gagwit
