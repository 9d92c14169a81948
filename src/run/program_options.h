#ifndef GAGWIT_RUN_PROGRAM_OPTIONS_H_
#define GAGWIT_RUN_PROGRAM_OPTIONS_H_

// The options a program takes before the configuration's name: exact, case-sensitive words, each
// a whole argument. The first argument that is no option, and everything after it, is the name;
// "--" ends the options and is dropped.

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gagwit {

// An option a program knows, and whether it takes the next argument as its value.
struct KnownOption {
  std::string_view name;
  bool takesValue = false;
};

// One option as given.
struct GivenOption {
  std::string_view name;
  std::string_view value;
};

struct ParsedOptions {
  std::vector<GivenOption> given;     // in the order given
  std::span<const char* const> rest;  // the arguments after the options
  std::string missingValue;           // an option given last, without its value

  // Whether `name` was given.
  bool has(std::string_view name) const;
  // The first given of `names`; empty when none was.
  std::string_view firstOf(std::initializer_list<std::string_view> names) const;
  // The value of the last `name` given; empty when none was.
  std::string_view valueOf(std::string_view name) const;
};

// Reads the options among `known` from the front of `arguments`.
ParsedOptions parseOptions(std::span<const char* const> arguments,
                           std::span<const KnownOption> known);

}  // namespace gagwit

#endif  // GAGWIT_RUN_PROGRAM_OPTIONS_H_
