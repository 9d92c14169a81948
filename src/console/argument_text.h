#ifndef GAGWIT_CONSOLE_ARGUMENT_TEXT_H_
#define GAGWIT_CONSOLE_ARGUMENT_TEXT_H_

#include <span>
#include <string>
#include <string_view>

namespace gagwit {

// The arguments of a program's command line (`argc` and `argv` as main gets them), after the
// program's own name.
std::span<const char* const> programArguments(int argc, const char* const* argv);

// The command tail the arguments stand for: the arguments joined with one space between them.
std::string commandTail(std::span<const char* const> arguments);

// The name of the configuration file in a command tail: leading spaces (0x20 only) dropped, cut
// at the first CR or NUL, a to z upper-cased; trailing spaces stay. Empty means no argument.
std::string argumentText(std::string_view tail);

}  // namespace gagwit

#endif  // GAGWIT_CONSOLE_ARGUMENT_TEXT_H_
