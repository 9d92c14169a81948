/*
 * Turns a program's arguments into one command tail, and that tail into an upper-cased file name.
 */
#include "console/argument_text.h"

#include "base/ascii.h"

namespace gagwit {

std::span<const char* const> programArguments(int argc, const char* const* argv) {
  if (argc <= 1) return {};
  return {argv + 1, static_cast<std::size_t>(argc - 1)};
}

std::string commandTail(std::span<const char* const> arguments) {
  std::string tail;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) tail += ' ';
    tail += arguments[i];
  }
  return tail;
}

std::string argumentText(std::string_view tail) {
  std::size_t start = tail.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  tail.remove_prefix(start);
  // The length 2 is needed: without it the view would end at the NUL and only CR would cut.
  tail = tail.substr(0, tail.find_first_of(std::string_view("\r\0", 2)));
  return upperCaseAscii(tail);
}

}  // namespace gagwit
