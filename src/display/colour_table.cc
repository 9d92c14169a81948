#include "display/colour_table.h"

#include <array>
#include <utility>

namespace gagwit {
namespace {

// Some names differ from the usual ones: YELLOW is bright 33 and BROWN normal 33, MAGENTA is
// bright 35 and PURPLE normal 35, BRIGHT GREY is bright 30 and GREY normal 37.
constexpr std::array<std::pair<std::string_view, std::string_view>, 15> kColourTable{{
    {"BRIGHT RED", "\x1b[1;31;40m"},
    {"BRIGHT GREEN", "\x1b[1;32;40m"},
    {"YELLOW", "\x1b[1;33;40m"},
    {"BRIGHT BLUE", "\x1b[1;34;40m"},
    {"MAGENTA", "\x1b[1;35;40m"},
    {"BRIGHT CYAN", "\x1b[1;36;40m"},
    {"BRIGHT WHITE", "\x1b[1;37;40m"},
    {"BRIGHT GREY", "\x1b[1;30;40m"},
    {"RED", "\x1b[0;31;40m"},
    {"GREEN", "\x1b[0;32;40m"},
    {"BROWN", "\x1b[0;33;40m"},
    {"BLUE", "\x1b[0;34;40m"},
    {"PURPLE", "\x1b[0;35;40m"},
    {"CYAN", "\x1b[0;36;40m"},
    {"GREY", "\x1b[0;37;40m"},
}};

}  // namespace

std::string_view colourCodeFor(std::string_view name) {
  for (const auto& [rowName, code] : kColourTable) {
    if (rowName == name) return code;
  }
  return {};
}

}  // namespace gagwit
