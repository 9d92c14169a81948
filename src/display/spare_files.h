#ifndef GAGWIT_DISPLAY_SPARE_FILES_H_
#define GAGWIT_DISPLAY_SPARE_FILES_H_

// The spare files of a display file: the temporary that holds its new content and the backup
// that keeps its earlier content while a run puts the pair in place, both beside it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "os/system.h"

namespace gagwit {

// What a spare file is for.
enum class SparePurpose { kNew, kOld };

// The name of spare file `number` of process `process` for `target`, in the target's folder:
// "." + the target's name (its first 200 bytes) + "." + process + "-" + number +
// ".gagwit-new" or ".gagwit-old".
std::string spareFileName(const std::string& target, std::uint64_t process, unsigned number,
                          SparePurpose purpose);

// The lock file of `target`, beside it: "." + the target's name (its first 200 bytes) +
// ".gagwit-lock". Runs make it once and leave it there; it is no spare file.
std::string lockFileName(const std::string& target);

// The process that made the spare file `entry` of the file named `leaf` (without folder), or
// nothing when `entry` is not named as such a spare file.
std::optional<std::uint64_t> spareFileOwner(std::string_view entry, std::string_view leaf);

// A spare file beside a display file, by its name with folder, and the process that made it.
struct SpareFile {
  std::string name;
  std::uint64_t owner;
};

// The spare files of `target` in its folder; none where the folder is missing or cannot be read
// (EACCES). A listing that fails otherwise throws RunFailure (kStatusFailed) naming `name`.
std::vector<SpareFile> spareFilesOf(System& system, const std::string& target,
                                    const std::string& name);

// How many of the spare files of `target` among `entries` (the entries of its folder) are other
// names of the file that `status` tells of, as the backups of runs cut short are. A query that
// fails but for a missing file throws RunFailure (kStatusFailed) naming `name`.
std::uint64_t sparesSharing(System& system, const std::string& target, const FileStatus& status,
                            const std::vector<std::string>& entries, const std::string& name);

// Removes the spare files of `target` that runs which ended before their cleanup (killed, or a
// crash of the machine) left behind: those of a process that no longer runs, and that were
// changed more than an hour ago, so that a file a live run may still use stays even where other
// processes cannot be seen. A folder that cannot be read and a file that cannot be removed are
// left as they are; a query that fails otherwise throws RunFailure (kStatusFailed) naming `name`.
void clearLeftovers(System& system, const std::string& target, const std::string& name);

// The entries of the folder of `target`, as clearLeftovers lists them: none where the folder is
// missing or cannot be read (EACCES); a listing that fails otherwise throws RunFailure
// (kStatusFailed) naming `name`.
std::vector<std::string> folderEntries(System& system, const std::string& target,
                                       const std::string& name);

// clearLeftovers with the entries of the target's folder already listed.
void clearLeftovers(System& system, const std::string& target, const std::string& name,
                    const std::vector<std::string>& entries);

}  // namespace gagwit

#endif  // GAGWIT_DISPLAY_SPARE_FILES_H_
