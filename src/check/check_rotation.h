#ifndef GAGWIT_CHECK_CHECK_ROTATION_H_
#define GAGWIT_CHECK_CHECK_ROTATION_H_

// What gagwit-check --no-repeat says of the rotation a run would read and replace.

#include <cstdint>
#include <string>

#include "check/check_warnings.h"
#include "os/system.h"
#include "steps/run_steps.h"

namespace gagwit {

// The report's line on the rotation and its findings, for a collection of `jokes` jokes. Throws
// the RunFailure of a run with --no-repeat where it would fail: a plain display file that takes
// no rotation beside it, a rotation file that cannot be read, or one of a newer format.
// REQUIRES: steps.findDisplayFiles() has succeeded.
struct RotationReport {
  std::string line;
  Findings findings;
};
RotationReport checkRotation(System& system, const RunSteps& steps, std::uint64_t jokes);

// How to mend a plain display file that takes no rotation beside it.
inline constexpr std::string_view kUnrotatableAdvice =
    "name a regular file on line 6, in a folder that takes new files, or run gagwit without "
    "--no-repeat";

// How to mend a rotation file that is no regular file.
inline constexpr std::string_view kNotARotationFileAdvice =
    "move what stands there out of the way, and a run begins a new cycle";

}  // namespace gagwit

#endif  // GAGWIT_CHECK_CHECK_ROTATION_H_
