#ifndef GAGWIT_CONSOLE_PROGRAM_OPTIONS_H_
#define GAGWIT_CONSOLE_PROGRAM_OPTIONS_H_

// The options a program takes: gagwit's, before the configuration's name only, as exact,
// case-sensitive words, each a whole argument (the first argument that is no option, and
// everything after it, is the name; "--" ends the options and is dropped); and those of the
// companion programs, taken as GNU tools take them.

#include <initializer_list>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gagwit {

// An option a program knows, whether it takes a value (the next argument, or after "=" where
// options are taken as GNU tools take them), and the option it is another name of, if any. For
// parseOptions, a name that ends in "=" is the beginning of a word whose rest is the value.
struct KnownOption {
  std::string_view name;
  bool takesValue = false;
  std::string_view means = {};
};

// One option as given.
struct GivenOption {
  std::string_view name;
  std::string_view value;
};

struct ParsedOptions {
  std::vector<GivenOption> given;          // in the order given, each by the name it means
  std::span<const char* const> rest;       // the arguments after the options (parseOptions)
  std::string missingValue;                // an option given last, without its value (parseOptions)
  std::vector<std::string_view> operands;  // the arguments that are no options (parseGnuOptions)
  // How the command line misuses the options, as GNU tools say it ("unrecognized option '--x'");
  // empty where it does not (parseGnuOptions).
  std::string misuse;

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

// Says on `err` how the command line of `program` misuses its options, as GNU tools say it
// ("PROGRAM: MISUSE", then "Try 'PROGRAM --help'."), and returns the exit status of a usage
// error, 2.
int misusedOptions(std::ostream& err, std::string_view program, std::string_view misuse);

// Reads `arguments` as GNU tools read theirs: options among `known` anywhere, each named in full
// or by a beginning that names no other, with its value after "=" or as the next argument; "--"
// ends the options; "-" and every other argument that does not start with "-" is an operand. An
// option of `known` named by a dash and one letter ("-o") is a short option, its value in the same
// argument ("-oFILE") or the next. The first misuse (an unknown or ambiguous option, a value
// missing or not allowed) ends the reading.
ParsedOptions parseGnuOptions(std::span<const char* const> arguments,
                              std::span<const KnownOption> known);

}  // namespace gagwit

#endif  // GAGWIT_CONSOLE_PROGRAM_OPTIONS_H_
