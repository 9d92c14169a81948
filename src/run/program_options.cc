/*
 * Walks the arguments once from the front and records each option met, which the lookups then scan
 * in order. Recorded names are views into the known table and values are views into the arguments,
 * so both must outlive the result.
 */
#include "run/program_options.h"

#include <algorithm>

namespace gagwit {

bool ParsedOptions::has(std::string_view name) const {
  return std::any_of(given.begin(), given.end(),
                     [name](const GivenOption& option) { return option.name == name; });
}

// The order on the command line decides, not the order of `names`.
std::string_view ParsedOptions::firstOf(std::initializer_list<std::string_view> names) const {
  for (const GivenOption& option : given) {
    if (std::find(names.begin(), names.end(), option.name) != names.end()) return option.name;
  }
  return {};
}

std::string_view ParsedOptions::valueOf(std::string_view name) const {
  std::string_view value;
  for (const GivenOption& option : given) {
    if (option.name == name) value = option.value;
  }
  return value;
}

ParsedOptions parseOptions(std::span<const char* const> arguments,
                           std::span<const KnownOption> known) {
  ParsedOptions parsed;
  std::size_t i = 0;
  while (i < arguments.size()) {
    std::string_view word = arguments[i];
    if (word == "--") {
      ++i;
      break;
    }
    auto option = std::find_if(known.begin(), known.end(),
                               [word](const KnownOption& each) { return each.name == word; });
    if (option == known.end()) break;
    ++i;
    if (!option->takesValue) {
      parsed.given.push_back({option->name, {}});
    } else if (i < arguments.size()) {
      // The next argument is taken whatever it looks like, even "--" or another option's name.
      parsed.given.push_back({option->name, arguments[i++]});
    } else {
      // Here `i` equals the size, so the loop ends with `rest` empty; this use of the option does
      // not enter `given`.
      parsed.missingValue = std::string(option->name);
    }
  }
  parsed.rest = arguments.subspan(i);
  return parsed;
}

}  // namespace gagwit
