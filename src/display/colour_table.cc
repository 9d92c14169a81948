#include "display/colour_table.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "base/ascii.h"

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

namespace {

// `name` upper-cased, without spaces.
std::string folded(std::string_view name) {
  std::string text;
  for (char c : name) {
    if (c != ' ') text += upperCaseAscii(c);
  }
  return text;
}

// The edits (a byte added, dropped or changed) that turn `a` into `b`.
std::size_t editDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::vector<std::string_view> coloursNear(std::string_view name) {
  std::vector<std::string_view> near;
  std::string key = folded(name);
  std::size_t nearest = 3;  // farther is no longer near
  for (const auto& row : kColourTable) {
    std::size_t distance = editDistance(key, folded(row.first));
    if (distance < nearest) near.clear();
    if (distance <= nearest) near.push_back(row.first);
    nearest = std::min(nearest, distance);
  }
  if (nearest == 0) return near;  // the name, but for case and spaces
  if (nearest > 2) near.clear();
  // Also the names that hold the name given, or that it holds (WHITE, BRIGHT YELLOW), in the
  // table's order, up to three in all.
  std::vector<std::string_view> suggested;
  for (const auto& row : kColourTable) {
    std::string other = folded(row.first);
    bool holding = !key.empty() &&
                   (other.find(key) != std::string::npos || key.find(other) != std::string::npos);
    bool isNear = std::find(near.begin(), near.end(), row.first) != near.end();
    if ((holding || isNear) && suggested.size() < 3) suggested.push_back(row.first);
  }
  return suggested;
}

std::vector<std::string_view> colourNames() {
  std::vector<std::string_view> names;
  for (const auto& row : kColourTable) names.push_back(row.first);
  return names;
}

std::string_view colourCodeFor(std::string_view name) {
  for (const auto& [rowName, code] : kColourTable) {
    if (rowName == name) return code;
  }
  return {};
}

}  // namespace gagwit
