#ifndef GAGWIT_TEXT_BBS_CODES_H_
#define GAGWIT_TEXT_BBS_CODES_H_

// The families of BBS software, by the codes they act on in a display file: the two lines that
// frame a bulletin (clear the screen, pause) differ between them.

#include <optional>
#include <string>
#include <string_view>

namespace gagwit {

enum class CodeFamily {
  kPcboard,   // PCBoard and its re-implementations, Synchronet: @CLS@ and @MORE@
  kWildcat,   // Wildcat!, Synchronet: @CLS@ and @PAUSE@
  kMystic,    // Mystic: |CL and |PA
  kRenegade,  // Renegade and Telegard's line: %CL and %PA
  kNone,      // ENiGMA½ and any board whose menu clears and pauses: neither line
  kWwiv,      // WWIV: |[2J and |{pausescr}
};

// Every family, in the order messages list them.
inline constexpr CodeFamily kCodeFamilies[] = {CodeFamily::kPcboard, CodeFamily::kWildcat,
                                               CodeFamily::kMystic,  CodeFamily::kRenegade,
                                               CodeFamily::kWwiv,    CodeFamily::kNone};

// The lines that frame a bulletin for a family: the first, which clears the screen, and the one
// before the end, which pauses; empty where the family takes none, and the line is left out.
struct FrameTokens {
  std::string_view clear;
  std::string_view pause;
};

// The frame of `family`.
FrameTokens frameTokensOf(CodeFamily family);

// The family named by `word`, one of the lower-case names of kCodeFamilyNames exactly.
std::optional<CodeFamily> codeFamilyNamed(std::string_view word);

// The name of `family`, as --codes takes it: "pcboard".
std::string_view codeFamilyName(CodeFamily family);

// The families' names, as messages list them.
inline constexpr std::string_view kCodeFamilyNames =
    "pcboard, wildcat, mystic, renegade, wwiv, none";

// What is wrong with `word` where it names no family: "unknown --codes family 'X'; the families
// are pcboard, ...".
std::string unknownFamily(std::string_view word);

}  // namespace gagwit

#endif  // GAGWIT_TEXT_BBS_CODES_H_
