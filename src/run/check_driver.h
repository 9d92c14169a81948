#ifndef GAGWIT_RUN_CHECK_DRIVER_H_
#define GAGWIT_RUN_CHECK_DRIVER_H_

// gagwit-check: finds a configuration as a run of gagwit does, does all that a run does except
// writing, and reports what it found, what a run would show badly, and why a run would fail.

#include <ostream>
#include <span>

#include "os/system.h"

namespace gagwit {

// Exit statuses of a check.
inline constexpr int kCheckPasses = 0;  // a run would succeed, warnings or not
inline constexpr int kCheckFails = 1;   // a run would fail; the report says why
inline constexpr int kCheckUsage = 2;   // no configuration was named

// The check of the configuration that `arguments` (the words after the program's name) name, or
// the answer to --help or --version, written to `out`; nothing is created or changed. Returns
// the exit status.
int runCheck(std::span<const char* const> arguments, System& system, std::ostream& out);

// The program gagwit-check, on the process's standard output. Returns the exit status.
int runCheckProgram(int argc, const char* const* argv);

}  // namespace gagwit

#endif  // GAGWIT_RUN_CHECK_DRIVER_H_
