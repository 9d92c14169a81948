/*
 * Decides from file type, ownership, permission bits and the folder's answer how a display file
 * may be written.
 */
#include "display/display_rules.h"

#include <cerrno>

#include "display/spare_files.h"
#include "os/paths.h"
#include "text/file_names.h"

namespace gagwit {

bool anotherRunWrites(System& system, const std::string& target) {
  std::unique_ptr<FileLock> lock;
  // Passing false creates no lock file. A lock obtained here is dropped on return, and any error
  // but EWOULDBLOCK counts as no other run.
  return retryingInterrupted([&] { return system.lockFile(lockFileName(target), false, lock); }) ==
         EWOULDBLOCK;
}

// True for 0640; false for 0644, which others may read, and for 0600.
bool readersNeedGroup(std::uint32_t mode) { return (mode & 0040) != 0 && (mode & 0004) == 0; }

bool readersNeedOwner(std::uint32_t mode) { return (mode & 0400) != 0 && (mode & 0044) == 0; }

bool stickyRefuses(System& system, const std::string& target) {
  std::string folder = folderOf(target);
  FileStatus file;
  FileStatus shared;
  std::uint32_t user = system.userId();
  // Root is answered before any query, so no failed query can throw for it.
  if (user == 0) return false;
  Error error = system.status(target, file);
  if (error == 0) error = system.status(folder.empty() ? "." : folder, shared);
  failUnlessMissing(error, target);
  if (error != 0) return false;
  constexpr std::uint32_t kSticky = 01000;
  return (shared.mode & kSticky) != 0 && file.owner != user && shared.owner != user;
}

WritePlan writeWayFor(FileType type, Error folderError, bool stuck) {
  if (type == FileType::kFolder) return {WriteWay::kRefused, EISDIR};
  if (type == FileType::kOther) return {WriteWay::kRefused, kNotAFile};
  if (type != FileType::kRegular && type != FileType::kMissing) return {WriteWay::kInPlace};
  // This must precede the test of folderError: ReplacementSet::add passes 0 for a stuck file
  // without trying the folder, which would otherwise choose kReplace.
  if (stuck && type == FileType::kRegular) return {WriteWay::kInPlace};
  if (folderError == 0) return {WriteWay::kReplace};
  bool folderRefused = folderError == EACCES || folderError == EPERM;
  // With EACCES an existing file is written in place, but a missing one is refused.
  if (type == FileType::kRegular && folderRefused) return {WriteWay::kInPlace};
  return {WriteWay::kRefused, folderError};
}

Error unusableNameError(const std::string& name) {
  if (name.empty()) return ENOENT;
  return folderOf(name).size() == name.size() ? EISDIR : 0;
}

}  // namespace gagwit
