#include "text/bbs_codes.h"

namespace gagwit {
namespace {

struct Family {
  std::string_view name;
  CodeFamily family;
  FrameTokens frame;
};

constexpr Family kFamilies[] = {
    {"pcboard", CodeFamily::kPcboard, {"@CLS@", "@MORE@"}},
    {"wildcat", CodeFamily::kWildcat, {"@CLS@", "@PAUSE@"}},
    {"mystic", CodeFamily::kMystic, {"|CL", "|PA"}},
    {"renegade", CodeFamily::kRenegade, {"%CL", "%PA"}},
    // WWIV's own bulletins clear with the movement code and pause with the expression; both act
    // for callers with ANSI and without, which WWIV clears with a form feed.
    {"wwiv", CodeFamily::kWwiv, {"|[2J", "|{pausescr}"}},
    {"none", CodeFamily::kNone, {"", ""}},
};

}  // namespace

FrameTokens frameTokensOf(CodeFamily family) {
  for (const Family& each : kFamilies) {
    if (each.family == family) return each.frame;
  }
  return kFamilies[0].frame;
}

std::string_view codeFamilyName(CodeFamily family) {
  for (const Family& each : kFamilies) {
    if (each.family == family) return each.name;
  }
  return kFamilies[0].name;
}

std::string unknownFamily(std::string_view word) {
  return "unknown --codes family '" + std::string(word) + "'; the families are " +
         std::string(kCodeFamilyNames);
}

std::optional<CodeFamily> codeFamilyNamed(std::string_view word) {
  for (const Family& each : kFamilies) {
    if (each.name == word) return each.family;
  }
  return std::nullopt;
}

}  // namespace gagwit
