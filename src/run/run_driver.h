#ifndef GAGWIT_RUN_RUN_DRIVER_H_
#define GAGWIT_RUN_RUN_DRIVER_H_

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "os/system.h"
#include "run/console_screen.h"
#include "run/run_options.h"

namespace gagwit {

// Exit statuses of a run.
inline constexpr int kExitSuccess = 0;  // both display files written
inline constexpr int kExitFailure = 1;  // the run failed, and said why on standard error
inline constexpr int kExitUsage = 2;    // no argument: the usage screen

// Picks the joke to show: a number from 1 to separators - 1, given the separators counted (at
// least 2).
using JokeChooser = std::function<std::uint64_t(std::uint64_t separators)>;

// One whole run for `commandTail`: the usage screen, or the banner, the configuration, the
// counting pass and the display files, ending with the console's reset. `chooseJoke` is asked
// once, but with `options.noRepeat`, where the rotation chooses; every file is read and written
// through `system`. Returns the exit status.
int runGagwit(std::string_view commandTail, ConsoleScreen& screen, const JokeChooser& chooseJoke,
              System& system, RunOptions options = {});

// The run for `arguments`, the words after the program's name: gagwit's options (--help,
// --version, --no-repeat, "--") from their front, then runGagwit on the rest as the command tail.
// Every path ends with the console's reset. Returns the exit status.
int runGagwitCommand(std::span<const char* const> arguments, ConsoleScreen& screen,
                     const JokeChooser& chooseJoke, System& system);

// The program: the run for the process's arguments, on its standard output and error, with the
// choice seeded from the system's random source. Returns the exit status.
int runProgram(int argc, const char* const* argv);

// runProgram on `system`, with `chooseJoke` making the choice; for measuring builds.
int runProgram(int argc, const char* const* argv, System& system, const JokeChooser& chooseJoke);

}  // namespace gagwit

#endif  // GAGWIT_RUN_RUN_DRIVER_H_
