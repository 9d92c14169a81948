#ifndef GAGWIT_TEXT_SCREEN_SIZE_H_
#define GAGWIT_TEXT_SCREEN_SIZE_H_

// The caller's screen that one page of a bulletin must fit: what the check warns of and what the
// import leaves out or reports.

#include <cstdint>
#include <string_view>

namespace gagwit {

// The most lines of a joke that one screen shows: the frame keeps 11 lines between "@CLS@" and
// "@MORE@", the pause takes one, and a BBS keeps 24 of the 25 lines of the screen.
inline constexpr std::uint64_t kTallestJoke = 12;
// The widest joke line that fits an 80-column screen without wrapping.
inline constexpr std::uint64_t kWidestLine = 79;

// The columns `line` takes on the screen: a byte each, a tab up to the next multiple of 8.
constexpr std::uint64_t screenColumns(std::string_view line) {
  if (line.find('\t') == std::string_view::npos) return line.size();
  std::uint64_t columns = 0;
  for (char c : line) columns = c == '\t' ? (columns / 8 + 1) * 8 : columns + 1;
  return columns;
}

}  // namespace gagwit

#endif  // GAGWIT_TEXT_SCREEN_SIZE_H_
