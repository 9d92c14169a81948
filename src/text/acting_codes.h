#ifndef GAGWIT_TEXT_ACTING_CODES_H_
#define GAGWIT_TEXT_ACTING_CODES_H_

// The codes in a display file's text that BBS software acts on rather than shows: a code in a
// joke can hang up on the caller, run a program or show any file the BBS can read.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/bbs_codes.h"

namespace gagwit {

// Families by the codes they act on, as a set: the PCBoard family's lists (PCBoard,
// Synchronet, Wildcat!) serve kPcboard and kWildcat alike, since one file serves all three.
using CodeFamilies = unsigned;
constexpr CodeFamilies familiesOf(CodeFamily family) {
  return family == CodeFamily::kWildcat ? 1u << static_cast<unsigned>(CodeFamily::kPcboard)
                                        : 1u << static_cast<unsigned>(family);
}
inline constexpr CodeFamilies kEveryFamily =
    familiesOf(CodeFamily::kPcboard) | familiesOf(CodeFamily::kMystic) |
    familiesOf(CodeFamily::kRenegade) | familiesOf(CodeFamily::kNone) |
    familiesOf(CodeFamily::kWwiv);

// A code found in a line.
struct ActingCode {
  std::size_t start = 0;  // where it starts in the line
  std::size_t size = 0;   // its bytes
  // Where a space breaks it, so that no BBS acts on it while a reader still sees it.
  std::size_t breakAt = 0;
  // A code of control bytes (Ctrl-A, Ctrl-C, Ctrl-O, Ctrl-L), which no reader sees: it is dropped,
  // not broken.
  bool dropped = false;
  std::string_view board;   // the software that acts on it: "Synchronet", "Mystic"
  std::string_view effect;  // what it does, after "it": "disconnects the caller"
  // A line command that starts a line only for a reader that parts lines at an LF alone: it
  // stands right after an LF of the line.
  bool afterLf = false;
};

// The bytes that start a code of some family wherever they stand: "@" (the PCBoard family's
// macros), "|" and "%" (pipe codes), Ctrl-A (Synchronet's), and Ctrl-C, Ctrl-L and Ctrl-O
// (WWIV's). The line readers note them, the import looks again where a line changed, and the
// finder looks no further in a line without them.
inline constexpr std::string_view kCodeLeads = "@|%\x01\x03\x0c\x0f";
// The bytes that make a line of a plain display file a command where it starts with one (the
// PCBoard family), beyond those of kCodeLeads.
inline constexpr std::string_view kCommandLeads = "!$";

// Whether `byte` starts a code wherever it stands.
constexpr bool startsCode(char byte) { return kCodeLeads.find(byte) != std::string_view::npos; }
// Whether `line` starts with a byte of kCommandLeads.
constexpr bool startsWithCommand(std::string_view line) {
  return !line.empty() && kCommandLeads.find(line.front()) != std::string_view::npos;
}

// Whether `line` may hold a code of any family: it holds a byte of kCodeLeads or an LF, or starts
// with one of kCommandLeads. A line that may not holds none.
bool mayHoldActingCode(std::string_view line);

// The codes of `families` that the line `line` of a display file holds, in order. A code of the
// PCBoard family is found in any letter case, as its re-implementations take it; its line
// commands where the line starts, and after each LF in it, where a reader that parts lines at an
// LF alone starts one.
std::vector<ActingCode> actingCodesIn(std::string_view line, CodeFamilies families);

// Breaks every code of `families` in `line` with a space (see ActingCode::breakAt), and drops
// its Ctrl-A codes, until the line holds none; returns how many it broke or dropped.
std::size_t defuseActingCodes(std::string& line, CodeFamilies families);

// Breaks the codes `found` of `line`, as actingCodesIn found them there.
void defuseActingCodes(std::string& line, const std::vector<ActingCode>& found);

}  // namespace gagwit

#endif  // GAGWIT_TEXT_ACTING_CODES_H_
