/*
 * Compares the stored rotation with the collection as it is now, and says what a run with
 * --no-repeat would make of it. A file that could not be replaced is thrown as a RunFailure, a
 * damaged one gives a warning, and a changed number of jokes gives only a note, which leaves the
 * exit status alone.
 */
#include "check/check_rotation.h"

#include "base/run_failure.h"
#include "console/words.h"
#include "display/display_rules.h"
#include "display/rotation_file.h"
#include "jokes/rotation.h"
#include "text/file_names.h"

namespace gagwit {

RotationReport checkRotation(System& system, const RunSteps& steps, std::uint64_t jokes) {
  std::string name = rotationFileName(steps.plainName());
  // Tested before the file is read, so a rotation that cannot be replaced fails the check whatever
  // it holds.
  if (Error error = unchangeableError(system, holdName(system, name))) {
    throw RunFailure{RunFailure::Kind::kCreateFailed, name, error};
  }
  const std::string& configured = steps.asConfigured(name);
  StoredRotation stored = readUsableRotation(system, name);
  RotationReport report;
  if (!stored.found) {
    report.line = "Rotation: " + configured + " is not there yet: a run begins a cycle of " +
                  plural(jokes, "joke", "jokes");
    return report;
  }
  if (stored.text == RotationText::kDamaged) {
    report.line = "Rotation: " + configured + " is damaged";
    report.findings.warnings.push_back(
        {WarningKind::kRotationDamaged,
         configured + " is no rotation: a run says so and begins a new cycle"});
    return report;
  }
  const RotationState& state = stored.state;
  report.line = "Rotation: " + std::to_string(state.shown) + " of " + std::to_string(state.jokes) +
                " shown in this cycle";
  // For a cycle begun with 40 jokes, a collection of 35 takes this branch and one of 43 the next,
  // which reports 3 more; the tests keep that subtraction from going below zero. Equal counts add
  // no note.
  if (state.jokes > jokes) {
    report.findings.notes.push_back("the collection holds fewer jokes than the cycle began with (" +
                                    std::to_string(state.jokes) +
                                    "): a run begins a new cycle over the " +
                                    plural(jokes, "joke", "jokes"));
  } else if (state.jokes < jokes) {
    report.findings.notes.push_back(
        plural(jokes - state.jokes, "joke", "jokes") +
        " more than the cycle began with: jokes added at the end join the next cycle; jokes "
        "added or removed elsewhere move the numbers of those after them, and the cycle may then "
        "show one again or leave one out");
  }
  return report;
}

}  // namespace gagwit
