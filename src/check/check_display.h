#ifndef GAGWIT_CHECK_CHECK_DISPLAY_H_
#define GAGWIT_CHECK_CHECK_DISPLAY_H_

// What gagwit-check says of the display files a run would lock and write.

#include <string_view>

#include "check/check_warnings.h"
#include "os/system.h"
#include "steps/run_steps.h"

namespace gagwit {

// The findings on the display files that `steps` found: another run writing one now, spare files
// that runs cut short left beside one, and beside the rotation file with `rotation`. Throws the
// RunFailure of a run where it would fail to lock or write one: a lock file that cannot be
// locked, a folder that takes no new file, a file with other names that may not be written in
// place, an immutable file.
// REQUIRES: steps.refuseUnsafeDisplayFiles() has succeeded.
Findings checkDisplayWrites(System& system, const RunSteps& steps, bool rotation);

// How to mend a lock file that cannot be locked.
inline constexpr std::string_view kCannotLockAdvice =
    "the lock file holds nothing, and a run makes it again where it is missing, so it may be "
    "removed";

}  // namespace gagwit

#endif  // GAGWIT_CHECK_CHECK_DISPLAY_H_
