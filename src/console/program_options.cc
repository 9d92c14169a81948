/*
 * Turns a program's arguments into a ParsedOptions in one of two ways. parseOptions() reads from
 * the front and stops at the first word it does not know; parseGnuOptions() goes through the
 * arguments, with findGnuOption() for long names and takeShortOption() for single dashes, until
 * one is misused. Both append to `given` in command-line order, which firstOf() and valueOf() rely
 * on. Names, values and operands are views, so the arguments and the text of the known names must
 * outlive the result.
 */
#include "console/program_options.h"

#include <algorithm>
#include <string>
#include <vector>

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

// Empty also when the option was given with an empty value or takes none; has() tells these from
// an option not given.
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
    // The first match in `known` wins. A name such as "--x=" matches any word that begins with it,
    // and other names match only the whole word.
    auto option = std::find_if(known.begin(), known.end(), [word](const KnownOption& each) {
      return each.name.ends_with('=') ? word.starts_with(each.name) : each.name == word;
    });
    if (option == known.end()) break;
    ++i;
    if (option->name.ends_with('=')) {
      // The name is recorded with its "=", so has() and valueOf() must be asked for it in that
      // form.
      parsed.given.push_back({option->name, word.substr(option->name.size())});
    } else if (!option->takesValue) {
      parsed.given.push_back({option->name, {}});
    } else if (i < arguments.size()) {
      // The next argument is the value whatever it looks like: "--value --flag" gives --value the
      // value "--flag".
      parsed.given.push_back({option->name, arguments[i++]});
    } else {
      // No arguments are left here, so the loop ends with `rest` empty, and the option is not
      // added to `given`.
      parsed.missingValue = std::string(option->name);
    }
  }
  parsed.rest = arguments.subspan(i);
  return parsed;
}

namespace {

// The option of `known` that `word` (without its value) names: in full, or by a beginning that
// names no other option. Sets `misuse` where it names none, or more than one.
const KnownOption* findGnuOption(std::string_view word, std::string_view asGiven,
                                 std::span<const KnownOption> known, std::string& misuse) {
  std::vector<const KnownOption*> candidates;
  for (const KnownOption& option : known) {
    // A full name wins at once, even if it also begins a longer one: with "--no" and "--note"
    // known, "--no" is not ambiguous.
    if (option.name == word) return &option;
    if (option.name.starts_with(word)) candidates.push_back(&option);
  }
  auto meaning = [](const KnownOption* option) {
    return option->means.empty() ? option->name : option->means;
  };
  // Candidates that all mean the same option are no ambiguity, and the first stands for them. The
  // test for empty is needed because all_of is true of an empty list, and front() would then have
  // no element.
  bool one = !candidates.empty() &&
             std::all_of(candidates.begin(), candidates.end(), [&](const KnownOption* option) {
               return meaning(option) == meaning(candidates.front());
             });
  if (one) return candidates.front();
  if (candidates.empty()) {
    misuse = "unrecognized option '" + std::string(asGiven) + "'";
  } else {
    misuse = "option '" + std::string(word) + "' is ambiguous; possibilities:";
    for (const KnownOption* option : candidates) misuse += " '" + std::string(option->name) + "'";
  }
  return nullptr;
}

// Takes the short option of `arguments[i]` ("-o", with its value after it in the same argument or
// as the next), or says how it misuses the options. Returns the last argument it took.
std::size_t takeShortOption(std::span<const char* const> arguments, std::size_t i,
                            std::span<const KnownOption> known, ParsedOptions& parsed) {
  std::string_view word = arguments[i];
  std::string letter(word.substr(1, 1));
  auto option = std::find_if(known.begin(), known.end(), [&](const KnownOption& candidate) {
    return candidate.name.size() == 2 && candidate.name.substr(1) == letter;
  });
  // Recorded under the option it means: where "-o" means "--output", has("--output") finds it and
  // has("-o") does not.
  std::string_view name = option == known.end()   ? std::string_view()
                          : option->means.empty() ? option->name
                                                  : option->means;
  // A letter without a value must stand alone: flags are not combined in one argument.
  if (option == known.end() || (!option->takesValue && word.size() > 2)) {
    parsed.misuse = "invalid option -- '" + letter + "'";
  } else if (!option->takesValue) {
    parsed.given.push_back({name, {}});
  } else if (word.size() > 2) {
    parsed.given.push_back({name, word.substr(2)});
  } else if (i + 1 < arguments.size()) {
    // Moves `i` onto the value, so that the caller's loop steps past both arguments.
    parsed.given.push_back({name, arguments[++i]});
  } else {
    parsed.misuse = "option requires an argument -- '" + letter + "'";
  }
  return i;
}

}  // namespace

int misusedOptions(std::ostream& err, std::string_view program, std::string_view misuse) {
  err << program << ": " << misuse << "\n"
      << "Try '" << program << " --help'.\n";
  return 2;
}

ParsedOptions parseGnuOptions(std::span<const char* const> arguments,
                              std::span<const KnownOption> known) {
  ParsedOptions parsed;
  bool ended = false;
  for (std::size_t i = 0; i < arguments.size() && parsed.misuse.empty(); ++i) {
    std::string_view word = arguments[i];
    // `ended` is tested first, so that after "--" even a word with dashes, or a second "--", is an
    // operand.
    if (ended || word == "-" || !word.starts_with("-")) {
      parsed.operands.push_back(word);
    } else if (word == "--") {
      ended = true;
    } else if (!word.starts_with("--")) {
      i = takeShortOption(arguments, i, known, parsed);
    } else {
      std::size_t equals = word.find('=');
      // The name is matched without its "=value", but the whole word is passed along for the
      // message about an unknown option. Without "=", substr() takes the whole word.
      const KnownOption* option = findGnuOption(word.substr(0, equals), word, known, parsed.misuse);
      if (option == nullptr) break;
      std::string_view name = option->means.empty() ? option->name : option->means;
      std::string full(option->name);
      if (equals != std::string_view::npos && !option->takesValue) {
        parsed.misuse = "option '" + full + "' doesn't allow an argument";
      } else if (equals != std::string_view::npos) {
        // "--name=" gives an empty value, which is not a missing one.
        parsed.given.push_back({name, word.substr(equals + 1)});
      } else if (!option->takesValue) {
        parsed.given.push_back({name, {}});
      } else if (i + 1 < arguments.size()) {
        parsed.given.push_back({name, arguments[++i]});
      } else {
        parsed.misuse = "option '" + full + "' requires an argument";
      }
    }
  }
  return parsed;
}

}  // namespace gagwit
