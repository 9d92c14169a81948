#ifndef GAGWIT_CHECK_CHECK_DRIVER_H_
#define GAGWIT_CHECK_CHECK_DRIVER_H_

// gagwit-check: the report on a configuration, the bulletin one joke would make, or the answer to
// --help or --version.

#include <ostream>
#include <span>

#include "check/check_report.h"
#include "os/system.h"

namespace gagwit {

// gagwit-check for `arguments` (the words after the program's name): its options, then the
// configuration's name. Writes the report or the bulletin to `out`, and to `err` what goes wrong
// with --show; nothing is created or changed. Returns the exit status.
int runCheck(std::span<const char* const> arguments, System& system, std::ostream& out,
             std::ostream& err);

// The program gagwit-check, on the process's standard output and error. Returns the exit status.
int runCheckProgram(int argc, const char* const* argv);

}  // namespace gagwit

#endif  // GAGWIT_CHECK_CHECK_DRIVER_H_
