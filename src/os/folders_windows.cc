// Held folders on Windows: a handle on each, shared without FILE_SHARE_DELETE so that no one can
// rename or remove the folder (nor, NTFS being so, a folder above it) while it is held; the files
// in it are then reached by their names under the folder's, and each is opened itself, never as
// the target of a reparse point.

#include <windows.h>

#include <cerrno>

#include "os/handles_windows.h"
#include "os/paths.h"
#include "os/real_system.h"

namespace gagwit {
namespace {

class HandleFolder : public Folder {
 public:
  HandleFolder(ScopedHandle handle, std::string name)
      : Folder(std::move(name)), handle_(std::move(handle)) {}

 private:
  ScopedHandle handle_;
};

// The name of `entry` of `folder`; "" the folder itself.
std::string nameIn(const Folder& folder, const std::string& entry) {
  if (!entry.empty()) return folder.name() + entry;
  return folder.name().empty() ? std::string(".") : folder.name();
}

// What CreateFile takes for the folder `name`: "." for the current folder, and "C:." for the
// current folder of a drive, which "C:" is not (that is the volume).
std::string openableFolder(const std::string& name) {
  if (name.empty()) return ".";
  return name.back() == ':' ? name + "." : name;
}

Error errorNow() {
  switch (::GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
      return EACCES;
    case ERROR_SHARING_VIOLATION:
      return kHeldOpen;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    default:
      return EIO;
  }
}

// Why the folder `name` could not be opened: a file where a folder should be is ENOTDIR, which
// Windows tells as a name it cannot take where the name ends in a separator.
Error folderError(const std::string& name) {
  Error error = errorNow();
  if (error != ENOENT || name.empty() || !isSeparator(name.back())) return error;
  DWORD attributes = ::GetFileAttributesA(name.substr(0, name.size() - 1).c_str());
  bool file = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
  return file ? ENOTDIR : error;
}

Error holdFolder(const std::string& name, std::unique_ptr<Folder>& folder) {
  if (name.find('\0') != std::string::npos) return ENOENT;
  ScopedHandle handle(::CreateFileA(
      openableFolder(name).c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE,
      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!handle.valid()) return folderError(name);
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(handle.get(), &info)) return errorNow();
  if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return kSymbolicLink;
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return ENOTDIR;
  folder = std::make_unique<HandleFolder>(std::move(handle), name);
  return 0;
}

}  // namespace

Error RealSystem::openFolder(const std::string& name, std::unique_ptr<Folder>& folder) {
  return holdFolder(name, folder);
}

// The whole path is opened at once: a reparse point on the way is followed by the system, and
// only the last is refused.
Error RealSystem::openFolderAt(Folder& from, const std::string& path,
                               std::unique_ptr<Folder>& folder) {
  if (path.empty()) return ENOENT;
  std::string name = from.name() + path;
  if (!isSeparator(name.back())) name += '/';
  return holdFolder(name, folder);
}

Error RealSystem::statusAt(Folder& folder, const std::string& entry, FileStatus& status) {
  return linkStatus(nameIn(folder, entry), status);
}

Error RealSystem::readLinkAt(Folder& folder, const std::string& entry, std::string& target) {
  return readLink(nameIn(folder, entry), target);
}

Error RealSystem::listFolderAt(Folder& folder, std::vector<std::string>& names) {
  return listFolder(folder.name(), names);
}

Error RealSystem::openForReadingAt(Folder& folder, const std::string& entry,
                                   std::unique_ptr<ReadableFile>& file) {
  return openForReading(nameIn(folder, entry), file);
}

Error RealSystem::createNewAt(Folder& folder, const std::string& entry,
                              std::unique_ptr<WritableFile>& file) {
  return createNew(nameIn(folder, entry), file);
}

Error RealSystem::openToRewriteAt(Folder& folder, const std::string& entry,
                                  std::unique_ptr<WritableFile>& file) {
  return openToRewrite(nameIn(folder, entry), file);
}

Error RealSystem::renameAt(Folder& folder, const std::string& from, const std::string& to) {
  return rename(nameIn(folder, from), nameIn(folder, to));
}

Error RealSystem::linkAt(Folder& folder, const std::string& from, const std::string& to) {
  return link(nameIn(folder, from), nameIn(folder, to));
}

Error RealSystem::exchangeAt(Folder& folder, const std::string& from, const std::string& to) {
  return exchange(nameIn(folder, from), nameIn(folder, to));
}

Error RealSystem::unlinkAt(Folder& folder, const std::string& entry) {
  return unlink(nameIn(folder, entry));
}

Error RealSystem::writableAt(Folder& folder, const std::string& entry) {
  return writable(entry.empty() ? folder.name() : nameIn(folder, entry));
}

Error RealSystem::lockFileAt(Folder& folder, const std::string& entry, bool create,
                             std::unique_ptr<FileLock>& lock) {
  return lockFile(nameIn(folder, entry), create, lock);
}

Error RealSystem::syncFolderAt(Folder& folder) { return syncFolder(folder.name()); }

}  // namespace gagwit
