#ifndef GAGWIT_CHECK_CHECK_REPORT_H_
#define GAGWIT_CHECK_CHECK_REPORT_H_

// gagwit-check's report: finds a configuration as a run of gagwit does, takes all the steps a run
// takes except writing, and says what it found, what a run would show badly, and why a run would
// fail.

#include <ostream>
#include <string>
#include <vector>

#include "check/warning_names.h"
#include "os/system.h"
#include "text/bbs_codes.h"

namespace gagwit {

// Exit statuses of a check.
inline constexpr int kCheckPasses = 0;    // a run would succeed (with --strict: and no warning)
inline constexpr int kCheckFails = 1;     // a run would fail; the report says why
inline constexpr int kCheckUsage = 2;     // no configuration named, or options misused
inline constexpr int kCheckWarnings = 3;  // with --strict: a run would succeed, with warnings

// What gagwit-check's options ask of a report.
struct CheckOptions {
  bool strict = false;    // warnings give an exit status of their own
  bool noRepeat = false;  // the run checked is one with --no-repeat, and its rotation is reported
  CodeFamily codes = CodeFamily::kPcboard;  // the family whose frame a run writes
  std::vector<WarningKind> ignored;         // warnings left out of the report and of --strict
};

// Writes to `out` the report on the configuration that `argumentText` (a command tail reduced as
// a run reduces it, not empty) names; nothing is created or changed. Returns the exit status.
int reportCheck(const std::string& argumentText, CheckOptions options, System& system,
                std::ostream& out);

}  // namespace gagwit

#endif  // GAGWIT_CHECK_CHECK_REPORT_H_
