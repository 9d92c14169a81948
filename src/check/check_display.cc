#include "check/check_display.h"

#include <cerrno>
#include <map>
#include <string>
#include <utility>

#include "base/error_text.h"
#include "base/run_failure.h"
#include "console/words.h"
#include "display/display_rules.h"
#include "display/rotation_file.h"
#include "display/spare_files.h"
#include "os/paths.h"
#include "text/file_names.h"

namespace gagwit {
namespace {

// Whether a run could take the locks of the display files, as it does first, in the order of
// their files: a lock file that is missing is made then, one that another run holds is waited
// for.
void checkLocks(System& system, const RunSteps& steps, Findings& findings) {
  std::map<std::string, std::pair<HeldName, std::string>> targets;
  for (const std::string& name : {steps.plainName(), steps.colourName()}) {
    HeldName held = holdName(system, name);
    std::string key = held.name;
    targets.emplace(std::move(key), std::make_pair(std::move(held), name));
  }
  for (const auto& [key, entry] : targets) {
    const auto& [target, name] = entry;
    FileType type = target.status.type;
    if (type != FileType::kRegular && type != FileType::kMissing) continue;  // a device
    // A name whose folder cannot be held (one that ends in a slash, say) fails the run there.
    if (!target.folder) throw RunFailure{RunFailure::Kind::kCreateFailed, name, target.error};
    Error error = lockFileError(system, target);
    if (error == EWOULDBLOCK) {
      findings.warnings.push_back(
          {WarningKind::kRunInProgress, "another run is writing " + steps.asConfigured(name) +
                                            " now; a run waits up to 60 seconds for it to finish"});
    } else if (error == ENOENT) {
      // A run makes the lock file; where its folder is missing, or takes no new file beside a
      // display file that is not there either, the run fails there, naming the display file.
      Error folderError = folderWritable(system, target);
      bool inPlace = type == FileType::kRegular && lockFileRefused(folderError);
      if (folderError != 0 && !inPlace) {
        throw RunFailure{RunFailure::Kind::kCreateFailed, name, folderError};
      }
    } else if (error != 0) {
      throw RunFailure{RunFailure::Kind::kCreateFailed, lockFileName(target.name), error,
                       std::string(kCannotLock) + errorText(error)};
    }
  }
}

// A display file with other names is written in place, which a caller may see half-written.
void warnOfOtherNames(const RunSteps& steps, const std::string& name, const FileStatus& status,
                      Findings& findings) {
  findings.warnings.push_back(
      {WarningKind::kHardLinks,
       steps.asConfigured(name) + " has " + std::to_string(status.links) +
           " names (hard links): a run writes it in place, and a caller may see part of it while "
           "it is written; on Linux, give each node's folder a symbolic link to one file instead "
           "(ln -s ../node1/joke.ans node2/joke.ans), which a run replaces through, whole"});
}

void warnOfLeftovers(System& system, const RunSteps& steps, const HeldName& target,
                     const std::string& name, Findings& findings) {
  std::size_t left = sparesAmong(target, folderEntries(system, target, name)).size();
  if (left > 0) {
    findings.warnings.push_back(
        {WarningKind::kLeftoverFiles,
         plural(left, "file", "files") + " beside " + steps.asConfigured(name) +
             " left by runs that ended before their cleanup; a later run removes them once they "
             "are an hour old"});
  }
}

// Whether a new file could keep what the readers of the display file `target` (`earlier` as it
// stands) need of its group and owner, as a run that replaces it must.
void refuseUnkeepable(System& system, const HeldName& target, const std::string& name,
                      const FileStatus& earlier) {
  FileStatus folderStatus;
  if (!target.folder || system.statusAt(*target.folder, "", folderStatus) != 0) return;
  std::string reason = unkeepableAttribute(system, earlier, folderStatus);
  if (!reason.empty()) throw RunFailure{RunFailure::Kind::kCreateFailed, name, EPERM, reason};
}

// Whether a run could write the display file `name` (as found): replace it through a new file
// in its folder, or write it in place, as the replacement would.
void checkWritable(System& system, const RunSteps& steps, const std::string& name,
                   Findings& findings) {
  if (Error error = unusableNameError(name)) {
    throw RunFailure{RunFailure::Kind::kCreateFailed, name, error};
  }
  HeldName target = holdName(system, name);
  DisplayFacts facts =
      displayFacts(system, target, name, [&] { return folderEntries(system, target, name); });
  Error folderError = facts.replaceable() ? folderWritable(system, target) : 0;
  FileType type = facts.status.type;
  WritePlan plan = writeWayFor(type, folderError, facts.stuck || facts.linked);
  Error error = plan.refusal;
  if (plan.way == WriteWay::kInPlace) error = system.writableAt(*target.folder, target.entry);
  if (error == 0) error = unchangeableError(system, target);
  if (error != 0) throw RunFailure{RunFailure::Kind::kCreateFailed, name, error};
  if (plan.way == WriteWay::kReplace && type == FileType::kRegular) {
    refuseUnkeepable(system, target, name, facts.status);
  }
  if (facts.linked) warnOfOtherNames(steps, name, facts.status, findings);
  if (facts.clearable()) warnOfLeftovers(system, steps, target, name, findings);
}

}  // namespace

Findings checkDisplayWrites(System& system, const RunSteps& steps, bool rotation) {
  Findings findings;
  checkLocks(system, steps, findings);
  checkWritable(system, steps, steps.plainName(), findings);
  checkWritable(system, steps, steps.colourName(), findings);
  if (rotation) {
    // A run clears what runs cut short left beside the rotation file too.
    std::string name = rotationFileName(steps.plainName());
    HeldName target = holdName(system, name);
    DisplayFacts facts =
        displayFacts(system, target, name, [&] { return folderEntries(system, target, name); });
    if (facts.clearable()) warnOfLeftovers(system, steps, target, name, findings);
  }
  return findings;
}

}  // namespace gagwit
