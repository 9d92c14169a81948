/*
 * Asks the system about a display file, its folder and this process's ids, and turns the answers
 * into facts, reasons and a plan. A HeldName without a folder carries the error that stands in for
 * each answer. displayFacts gathers the status, the sticky-folder verdict and the other links in
 * that order, each step asked only where the one before leaves it open. writeWayFor then chooses
 * from a type and a folder's error alone, without touching the system. Ids are checked apart from
 * this, against the maps in /proc/self.
 */
#include "display/display_rules.h"

#include <algorithm>
#include <cerrno>
#include <sstream>

#include "base/run_failure.h"
#include "display/spare_files.h"
#include "os/paths.h"
#include "text/file_names.h"

namespace gagwit {

// The lock belongs to a local pointer and ends with the call: 0 says that it could be taken, not
// that it is held.
Error lockFileError(System& system, const HeldName& target) {
  if (!target.folder) return target.error;
  std::unique_ptr<FileLock> lock;
  return retryingInterrupted(
      [&] { return system.lockFileAt(*target.folder, lockEntry(target.entry), false, lock); });
}

FileStatus statusOf(System& system, const HeldName& target) {
  FileStatus status;
  Error error =
      target.folder ? system.statusAt(*target.folder, target.entry, status) : target.error;
  failUnlessMissing(error, target.name);
  // Errors other than a missing file have thrown by now, so what is left means missing; the status
  // is set afresh to hold nothing else.
  if (error != 0) status = {.type = FileType::kMissing};
  return status;
}

Error folderWritable(System& system, const HeldName& target) {
  // An empty entry asks about the folder itself, here and in the statusAt calls below.
  return target.folder ? system.writableAt(*target.folder, "") : target.error;
}

// 0640 needs the group; 0644 does not, since others may read it anyway.
bool readersNeedGroup(std::uint32_t mode) { return (mode & 0040) != 0 && (mode & 0004) == 0; }

// 0600 needs the owner; 0640 and 0604 do not, as someone else may read.
bool readersNeedOwner(std::uint32_t mode) { return (mode & 0400) != 0 && (mode & 0044) == 0; }

namespace {

// The text of a small file of the system's, such as /proc/self/uid_map; empty where it cannot be
// read.
std::string smallSystemFile(System& system, const std::string& name) {
  std::unique_ptr<ReadableFile> file;
  if (retryingInterrupted([&] { return system.openForReading(name, file); }) != 0) return {};
  std::string text;
  char buffer[4096];
  for (;;) {
    std::size_t count = 0;
    if (retryingInterrupted([&] { return file->read(buffer, sizeof buffer, count); }) != 0) {
      // A failure half-way drops what was read, so that a cut-off map is not taken for a whole
      // one.
      return {};
    }
    if (count == 0) return text;
    text.append(buffer, count);
  }
}

}  // namespace

bool idMappedHere(System& system, bool group, std::uint32_t id) {
  std::string map = smallSystemFile(system, group ? "/proc/self/gid_map" : "/proc/self/uid_map");
  // An unreadable map and an empty one look the same here, and both count every id as mapped.
  if (map.empty()) return true;
  std::istringstream lines(map);
  std::uint64_t inside = 0;
  std::uint64_t outside = 0;
  std::uint64_t count = 0;
  while (lines >> inside >> outside >> count) {
    // The first test keeps the unsigned subtraction from wrapping. For a range from 1001 with
    // count 10, id 1010 gives 9 and is inside, 1011 gives 10 and is not.
    if (id >= inside && id - inside < count) return true;
  }
  return false;
}

std::string keepingFailure(System& system, bool group, std::uint32_t id) {
  std::string what = group ? "group" : "owner";
  if (idMappedHere(system, group, id)) return "cannot keep its " + what + " " + std::to_string(id);
  return "its " + what +
         " is not mapped here (a user namespace, such as the service's PrivateUsers=)";
}

std::string unkeepableAttribute(System& system, const FileStatus& earlier,
                                const FileStatus& folder) {
  // An id this user namespace does not map can be given to no file, root's or not.
  if (readersNeedGroup(earlier.mode) && !idMappedHere(system, true, earlier.group)) {
    return keepingFailure(system, true, earlier.group);
  }
  if (earlier.owner != 0 && readersNeedOwner(earlier.mode) &&
      !idMappedHere(system, false, earlier.owner)) {
    return keepingFailure(system, false, earlier.owner);
  }
  std::uint32_t user = system.userId();
  std::vector<std::uint32_t> groups = system.groupIds();
  // This check must also come before groups.front() below, which needs a group to be there.
  if (user == 0 || groups.empty()) return {};  // root keeps both; or the system keeps neither
  constexpr std::uint32_t kSetGroup = 02000;   // new files get the folder's group
  std::uint32_t freshGroup = (folder.mode & kSetGroup) != 0 ? folder.group : groups.front();
  bool member = std::find(groups.begin(), groups.end(), earlier.group) != groups.end();
  // A user may give a file to a group they belong to. With groups 100 and 2000, a 0640 file of
  // group 2000 passes; one of group 3000 is reported, unless the folder hands that group on.
  if (earlier.group != freshGroup && !member && readersNeedGroup(earlier.mode)) {
    return keepingFailure(system, true, earlier.group);
  }
  // Only root can give a file to another user, so another's file with mode 0600 would lose its
  // reader.
  if (earlier.owner != user && earlier.owner != 0 && readersNeedOwner(earlier.mode)) {
    return keepingFailure(system, false, earlier.owner);
  }
  return {};
}

bool stickyRefuses(System& system, const HeldName& target, const FileStatus& status) {
  std::uint32_t user = system.userId();
  if (user == 0 || !target.folder || status.type == FileType::kMissing) return false;
  FileStatus shared;
  Error error = system.statusAt(*target.folder, "", shared);
  failUnlessMissing(error, target.name);
  if (error != 0) return false;
  constexpr std::uint32_t kSticky = 01000;
  // In a folder of mode 01777 owned by root, user 1000 is refused a file of user 1001 but not
  // their own.
  return (shared.mode & kSticky) != 0 && status.owner != user && shared.owner != user;
}

bool keepsOtherLinks(System& system, const HeldName& target, const std::string& name,
                     const FileStatus& status, const std::vector<std::string>& entries) {
  if (status.type != FileType::kRegular || status.links <= 1) return false;
  // Spare names do not count: of 3 links with one spare, 2 remain and the file has another name;
  // of 2 with one spare, only its own is left.
  std::uint64_t links = status.links - sparesSharing(system, target, status, entries, name);
  if (links <= 1) return false;
  FileStatus shared;
  Error error = system.statusAt(*target.folder, "", shared);
  failUnlessMissing(error, name);
  // A folder gone missing since counts as not shared.
  if (status.owner == system.userId() && (error != 0 || !sharedByAll(shared.mode))) {
    return true;
  }
  throw RunFailure{RunFailure::Kind::kCreateFailed, name, EMLINK,
                   "it has " + std::to_string(links) +
                       " links, and replacing it would leave the others showing an old bulletin"};
}

bool lockFileRefused(Error error) { return error == EACCES || error == EPERM || error == EROFS; }

Error unchangeableError(System& system, const HeldName& target) {
  // Only such a file is refused to root as well, and to its owner, as EPERM.
  if (statusOf(system, target).type != FileType::kRegular) return 0;
  // A regular file was found through its folder, so the folder is not null here. Other errors,
  // such as EACCES, give 0, because replacing the file may still work.
  return system.writableAt(*target.folder, target.entry) == EPERM ? EPERM : 0;
}

DisplayFacts displayFacts(System& system, const HeldName& target, const std::string& name,
                          const std::function<std::vector<std::string>()>& entries) {
  DisplayFacts facts;
  facts.status = statusOf(system, target);
  bool regular = facts.status.type == FileType::kRegular;
  facts.stuck = regular && stickyRefuses(system, target, facts.status);
  // The order matters: a stuck file is written in place anyway, so keepsOtherLinks must not throw
  // for it, and the folder is listed only for a file with several links.
  facts.linked = regular && !facts.stuck && facts.status.links > 1 &&
                 keepsOtherLinks(system, target, name, facts.status, entries());
  return facts;
}

WritePlan writeWayFor(FileType type, Error folderError, bool stuck) {
  if (type == FileType::kFolder) return {WriteWay::kRefused, EISDIR};
  if (type == FileType::kOther) return {WriteWay::kRefused, kNotAFile};
  if (type != FileType::kRegular && type != FileType::kMissing) return {WriteWay::kInPlace};
  // Comes before the folder's answer, which would otherwise choose a replacement that the sticky
  // folder refuses.
  if (stuck && type == FileType::kRegular) return {WriteWay::kInPlace};
  if (folderError == 0) return {WriteWay::kReplace};
  bool folderRefused = folderError == EACCES || folderError == EPERM;
  // Writing in place needs a file that exists, so a missing one is refused with the folder's
  // error. EROFS is not among the refusals above and refuses an existing file too.
  if (type == FileType::kRegular && folderRefused) return {WriteWay::kInPlace};
  return {WriteWay::kRefused, folderError};
}

Error unusableNameError(const std::string& name) {
  if (name.empty()) return ENOENT;
  // When the folder part is the whole name, as in "bulletins/", no file name is left;
  // "bulletins/day" passes.
  return folderOf(name).size() == name.size() ? EISDIR : 0;
}

}  // namespace gagwit
