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
#include "text/file_names.h"

namespace gagwit {

// What a spare file is for.
enum class SparePurpose { kNew, kOld };

// The name of spare file `number` of process `process` for the file named `entry` in its folder:
// "." + the entry (its first 200 bytes) + "." + process + "-" + number + ".gagwit-new" or
// ".gagwit-old".
std::string spareEntry(const std::string& entry, std::uint64_t process, unsigned number,
                       SparePurpose purpose);

// spareEntry for `target`, a name with folder, in the target's folder.
std::string spareFileName(const std::string& target, std::uint64_t process, unsigned number,
                          SparePurpose purpose);

// The lock file of the file named `entry`, beside it: "." + the entry (its first 200 bytes) +
// ".gagwit-lock". Runs make it once and leave it there; it is no spare file.
std::string lockEntry(const std::string& entry);

// lockEntry for `target`, a name with folder, in the target's folder.
std::string lockFileName(const std::string& target);

// The process that made the spare file `entry` of the file named `leaf` (without folder), or
// nothing when `entry` is not named as such a spare file.
std::optional<std::uint64_t> spareFileOwner(std::string_view entry, std::string_view leaf);

// A spare file beside a display file, by its name in their folder, and the process that made it.
struct SpareFile {
  std::string entry;
  std::uint64_t owner;
};

// The entries of the folder of `target`, as clearLeftovers lists them: none where the folder is
// missing or cannot be read (EACCES); a listing that fails otherwise throws RunFailure
// (kStatusFailed) naming `name`.
std::vector<std::string> folderEntries(System& system, const HeldName& target,
                                       const std::string& name);

// The spare files of `target` among `entries`, the entries of its folder.
std::vector<SpareFile> sparesAmong(const HeldName& target, const std::vector<std::string>& entries);

// How many of the spare files of `target` among `entries` (the entries of its folder) are other
// names of the file that `status` tells of, as the backups of runs cut short are. A query that
// fails but for a missing file throws RunFailure (kStatusFailed) naming `name`.
std::uint64_t sparesSharing(System& system, const HeldName& target, const FileStatus& status,
                            const std::vector<std::string>& entries, const std::string& name);

// Removes the spare files of `target` among `entries` (the entries of its folder) that runs which
// ended before their cleanup (killed, or a crash of the machine) left behind: those of a process
// that no longer runs, and that were changed more than an hour ago, so that a file a live run may
// still use stays even where other processes cannot be seen. A file that cannot be removed is
// left as it is; a query that fails otherwise throws RunFailure (kStatusFailed) naming `name`.
void clearLeftovers(System& system, const HeldName& target, const std::string& name,
                    const std::vector<std::string>& entries);

}  // namespace gagwit

#endif  // GAGWIT_DISPLAY_SPARE_FILES_H_
