#ifndef GAGWIT_TEXT_FILE_NAMES_H_
#define GAGWIT_TEXT_FILE_NAMES_H_

// What the names of a configuration stand for on disk: the file a name finds, whether two names
// reach one file, and what a name's file is now. A query that fails for any reason but that the
// file is missing throws RunFailure (kStatusFailed) naming the name asked about.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "os/system.h"

namespace gagwit {

// Throws RunFailure (kStatusFailed) naming `name` when a query about it failed with `error` for
// any reason but that a file is missing.
void failUnlessMissing(Error error, const std::string& name);

// Finds the name of the entry that `name` means, one path component at a time: an entry whose name
// matches exactly wins; otherwise the entry whose name matches when a-z and A-Z are taken as equal
// (of several, the first in byte order). Components with no match in any case stay as written.
// Where the file system itself ignores case (Windows), `name` is returned as written.
std::string resolveName(System& system, std::string_view name);

// The folders that resolveName found, by their names as written, for the names of one run: a
// folder found once is not looked up again.
using FoundFolders = std::map<std::string, std::string, std::less<>>;

// resolveName, taking the folders of `found` as they are and adding those it finds.
std::string resolveName(System& system, std::string_view name, FoundFolders& found);

// What a name stands for on disk: an existing file by device and inode (volume and file index on
// Windows), a missing one by its folder's and its own last component.
struct FileIdentity {
  bool exists = false;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::string leaf;  // empty for an existing file; as the system tells names apart

  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of `name`; two names have equal identities exactly when opening them would reach
// one file (symbolic and hard links included), or would create one file where none is yet.
FileIdentity identifyFile(System& system, const std::string& name);

// The file a name finally stands for: symbolic links followed, even to a file that is missing.
// A link in a sticky folder that all may write is followed only as the kernel would follow it:
// for its owner, or where the folder's owner owns it (root included), whichever link of a chain
// it is; otherwise RunFailure (kCreateFailed) names the link and its owner.
std::string followLinks(System& system, std::string name);

// A file's place: the folder that holds it, held open, and its name in that folder; symbolic
// links on the way followed as followLinks follows them, each judged while the folder that holds
// it is held, so that the folder held is the one judged.
struct HeldName {
  std::shared_ptr<Folder> folder;  // null where it could not be held: `error` says why
  std::string entry;               // the file's name in the folder, without separator
  std::string name;                // with its folder's, as followLinks would give it
  Error error = 0;                 // why the folder could not be held (ENOENT, ENOTDIR)
  // What the entry was as it was held: of type kMissing where it, or its folder, was not there.
  FileStatus status = {.type = FileType::kMissing};
};

// The folders that holdName held for the names of one run, by the names they were reached by: a
// folder held once is not walked to again.
using HeldFolders = std::map<std::string, std::shared_ptr<Folder>, std::less<>>;

// Holds the folder of the file that `name` finally stands for, symbolic links followed, even to
// a file that is missing. Throws as followLinks does.
HeldName holdName(System& system, const std::string& name);

// holdName, taking the folders of `held` as they are and adding the first it holds.
HeldName holdName(System& system, const std::string& name, HeldFolders& held);

// The identity of the file `entry` in the folder of `place`, as identifyFile gives it for the
// name `name` (the display file itself where `entry` is the place's own): from what was found as
// the place was held, where that tells.
FileIdentity identifyHeld(System& system, const HeldName& place, const std::string& entry,
                          const std::string& name);

// What is at a name now, symbolic links followed: kMissing, kRegular, kFolder or kOther.
FileType fileType(System& system, const std::string& name);

}  // namespace gagwit

#endif  // GAGWIT_TEXT_FILE_NAMES_H_
