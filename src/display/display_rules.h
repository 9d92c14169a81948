#ifndef GAGWIT_DISPLAY_DISPLAY_RULES_H_
#define GAGWIT_DISPLAY_DISPLAY_RULES_H_

// What a run may do with a display file, stated once for the replacement that does it and for
// gagwit-check, which predicts it.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "os/system.h"
#include "text/file_names.h"

namespace gagwit {

// Why no file can be made under `name`, before anything is looked up: ENOENT for an empty name,
// EISDIR for one that names a folder by its final separator; 0 for any other name.
Error unusableNameError(const std::string& name);

// What taking the lock of the display file `target` meets now, where its lock file is left as it
// is: 0 where it can be taken, ENOENT where the lock file is missing (a run makes it), EWOULDBLOCK
// while another run holds it, or what keeps a run from locking it.
Error lockFileError(System& system, const HeldName& target);

// Whether a missing lock file could not be made (`error`) only because its folder takes no new
// file: a display file there is written in place, and is its own lock.
bool lockFileRefused(Error error);

// How the reason begins where the lock file of a display file cannot be locked; the system's
// reason follows.
inline constexpr std::string_view kCannotLock = "cannot lock it: ";

// Whether the readers of a file of permission bits `mode` need its group: the group may read it
// and others may not; and whether they need its owner: only the owner may read it.
bool readersNeedGroup(std::uint32_t mode);
bool readersNeedOwner(std::uint32_t mode);

// Whether the group (`group` true) or user id `id`, as the system shows an owner, is one of this
// process's user namespace: /proc/self/gid_map or uid_map maps it. A system without such maps
// (no user namespaces, Windows) maps every id. Outside a user namespace an unmapped id shows as
// the overflow id (65534), which is no group or user of the host.
bool idMappedHere(System& system, bool group, std::uint32_t id);

// Why a new file cannot keep the group (`group`) or the owner `id` of the file it replaces:
// "cannot keep its group 2000", or that this user namespace does not map the id.
std::string keepingFailure(System& system, bool group, std::uint32_t id);

// What keeps a new file of this process, in the folder of `folder`, from keeping what the readers
// of the existing file of `earlier` need of its group and owner (see readersNeedGroup): the
// reason, as keepingFailure gives it; empty where nothing does.
std::string unkeepableAttribute(System& system, const FileStatus& earlier,
                                const FileStatus& folder);

// Whether this user may not replace or remove the existing file `target` (`status` as it
// stands): it stands in a sticky folder (a shared one, as /tmp, or one that not all may write),
// and neither it nor the folder is this user's, who is not root either. A query that fails but
// for a missing file throws RunFailure (kStatusFailed) naming the target.
bool stickyRefuses(System& system, const HeldName& target, const FileStatus& status);

// Whether the existing display file `target` (`status` as it stands) has names (hard links)
// besides its own that show it, not counting the program's spare files among `entries` (the
// entries of its folder): such a file is written in place, which keeps every name current, where
// this user owns it and its folder is not sticky and writable by all. Otherwise replacing it
// would leave the other names showing an old bulletin, and RunFailure (kCreateFailed) naming
// `name` says so. A query that fails but for a missing file throws RunFailure (kStatusFailed)
// naming `name`.
bool keepsOtherLinks(System& system, const HeldName& target, const std::string& name,
                     const FileStatus& status, const std::vector<std::string>& entries);

// EPERM where the existing regular file `target` can be changed in no way, neither written nor
// replaced (an immutable or append-only file); otherwise 0.
Error unchangeableError(System& system, const HeldName& target);

// What decides how a display file is written, found before anything is made beside it.
struct DisplayFacts {
  FileStatus status;    // as it stands; of type kMissing where it is not there
  bool stuck = false;   // a file this user may not replace (see stickyRefuses)
  bool linked = false;  // a file with other names, written in place for them (keepsOtherLinks)

  // Whether a new file beside it may hold its new content, whose folder is then asked; and
  // whether spare files of earlier runs may be cleared beside it.
  bool replaceable() const { return clearable() && !linked; }
  bool clearable() const {
    return (status.type == FileType::kRegular || status.type == FileType::kMissing) && !stuck;
  }
};

// The facts of the display file `target`, `name` as the run names it; `entries` lists the entries
// of its folder, asked only where other names must be told from the program's spare files.
// Throws RunFailure as stickyRefuses and keepsOtherLinks do.
DisplayFacts displayFacts(System& system, const HeldName& target, const std::string& name,
                          const std::function<std::vector<std::string>()>& entries);

// What is at `target` now: its status, of type kMissing where it is not there (or its folder
// is not). A query that fails but for a missing file throws RunFailure (kStatusFailed) naming
// the target.
FileStatus statusOf(System& system, const HeldName& target);

// Whether a new file can be made in the folder of `target`: 0, or why not.
Error folderWritable(System& system, const HeldName& target);

// How a display file gets its new content.
enum class WriteWay {
  kReplace,  // a new file beside it, renamed over it
  kInPlace,  // the file itself, emptied and written: it gives up the whole-file guarantees
  kRefused,  // not at all
};

// The way a display file is written, and for kRefused the reason.
struct WritePlan {
  WriteWay way;
  Error refusal = 0;
};

// The plan for a display file of `type` (as fileType says, symbolic links followed) whose folder
// takes a new file (`folderError` 0) or refuses it with `folderError`: a folder is refused
// (EISDIR), and so are a FIFO and a socket (kNotAFile), where a run would wait; a device is
// written in place, and so is an existing file whose folder refuses new files (EACCES, EPERM) or
// that this user may not replace (`stuck`, as stickyRefuses says; the folder is then not asked);
// otherwise a folder's refusal refuses the file.
WritePlan writeWayFor(FileType type, Error folderError, bool stuck = false);

}  // namespace gagwit

#endif  // GAGWIT_DISPLAY_DISPLAY_RULES_H_
