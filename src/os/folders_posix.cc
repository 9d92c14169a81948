// Held folders on POSIX: a descriptor of each, and the *at calls relative to it.

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__linux__)
#include <linux/openat2.h>
#include <sys/syscall.h>
#endif

#include <cerrno>

#include "os/files_posix_internal.h"
#include "os/folders_posix.h"
#include "os/handles_posix.h"
#include "os/real_system.h"

namespace gagwit {
namespace {

// A folder held by its descriptor: opened for reading where this user may, so that it can be
// listed and synced as it is; otherwise (a folder that only takes new files) for finding names in
// only.
class FdFolder : public Folder {
 public:
  FdFolder(ScopedFd fd, std::string name, bool readable)
      : Folder(std::move(name)), fd_(std::move(fd)), readable_(readable) {}

  int fd() const { return fd_.get(); }
  bool readable() const { return readable_; }

 private:
  ScopedFd fd_;
  bool readable_;
};

int fdOf(Folder& folder) { return static_cast<FdFolder&>(folder).fd(); }

// `entry` as the *at calls take it: "." for the folder itself.
const char* entryName(const std::string& entry) { return entry.empty() ? "." : entry.c_str(); }

#if defined(O_PATH)
constexpr int kFindOnly = O_PATH;
#else
constexpr int kFindOnly = O_RDONLY;
#endif

// Whether `path` is a single name, without separator.
bool oneName(const std::string& path) { return path.find('/') == std::string::npos; }

// Whether the kernel has openat2 (Linux 5.6): not known yet, then known.
enum class Openat2 { kUnknown, kThere, kMissing };
Openat2 openat2Known = Openat2::kUnknown;

}  // namespace

void openFoldersByNames(bool byNames) {
  openat2Known = byNames ? Openat2::kMissing : Openat2::kUnknown;
}

namespace {

// Opens the one name `entry` of `from` as a folder for `access` (O_RDONLY or kFindOnly), never
// through a symbolic link.
int openOneFolder(int from, const char* entry, int access) {
  return ::openat(from, entry, access | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
}

// Opens `path` from `from` as a folder for `access` name by name, following no symbolic link;
// -1 with errno set where it cannot.
int openFolderByNames(int from, const std::string& path, int access) {
  ScopedFd current;
  if (path.starts_with('/')) {
    bool alone = path.find_first_not_of('/') == std::string::npos;  // the root is the folder
    current.reset(::open("/", (alone ? access : kFindOnly) | O_DIRECTORY | O_CLOEXEC));
    if (!current.valid()) return -1;
  }
  std::size_t start = path.starts_with('/') ? 1 : 0;
  while (start < path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string entry = path.substr(start, end - start);
    start = end + 1;
    if (entry.empty()) continue;
    bool last = path.find_first_not_of('/', start) == std::string::npos;
    int in = current.valid() ? current.get() : from;
    int fd = openOneFolder(in, entry.c_str(), last ? access : kFindOnly);
    struct stat info;
    // O_PATH with O_NOFOLLOW opens a link itself, which is no folder.
    if (fd < 0 && errno == ENOTDIR &&
        ::fstatat(in, entry.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode)) {
      errno = ELOOP;
    }
    if (fd < 0) return -1;
    current.reset(fd);
  }
  if (current.valid()) return current.release();
  return ::openat(from, ".", access | O_DIRECTORY | O_CLOEXEC);
}

// Opens `path` (one or more names) from `from` as a folder for `access`, following no symbolic
// link: through openat2 where the kernel has it, else name by name.
int openFolderFd(int from, const std::string& path, int access) {
  int flags = access | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW;
  if (path.find('/') == std::string::npos) return ::openat(from, path.c_str(), flags);
#if defined(__linux__) && defined(SYS_openat2)
  if (openat2Known != Openat2::kMissing) {
    open_how how = {};
    how.flags = static_cast<std::uint64_t>(flags);
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    int fd = static_cast<int>(::syscall(SYS_openat2, from, path.c_str(), &how, sizeof how));
    // Older kernels, and sandboxes that do not know the call, refuse it as ENOSYS or EPERM.
    bool missing = fd < 0 && (errno == ENOSYS || errno == EPERM);
    openat2Known = missing ? Openat2::kMissing : Openat2::kThere;
    if (!missing) return fd;
  }
#endif
  return openFolderByNames(from, path, access);
}

// Holds the folder `path` leads to from `from`, for reading where this user may; otherwise for
// finding names in. kSymbolicLink where a symbolic link is on the way.
Error holdFolder(int from, const std::string& path, std::string name,
                 std::unique_ptr<Folder>& folder) {
  int fd = openFolderFd(from, path, O_RDONLY);
  bool readable = fd >= 0;
  if (fd < 0 && errno == EACCES) fd = openFolderFd(from, path, kFindOnly);
  if (fd < 0) return errno == ELOOP ? kSymbolicLink : lastError();
  folder = std::make_unique<FdFolder>(ScopedFd(fd), std::move(name), readable);
  return 0;
}

}  // namespace

Error RealSystem::openFolder(const std::string& name, std::unique_ptr<Folder>& folder) {
  if (!validName(name)) return ENOENT;
  return holdFolder(AT_FDCWD, name.empty() ? "." : name, name, folder);
}

Error RealSystem::openFolderAt(Folder& from, const std::string& path,
                               std::unique_ptr<Folder>& folder) {
  if (!validName(path) || path.empty()) return ENOENT;
  std::string name = from.name() + path;
  if (name.back() != '/') name += '/';
  Error error = holdFolder(fdOf(from), path, std::move(name), folder);
  // One name: O_NOFOLLOW with O_PATH opens a link itself, which is no folder.
  struct stat info;
  if (error == ENOTDIR && oneName(path) &&
      ::fstatat(fdOf(from), path.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISLNK(info.st_mode)) {
    return kSymbolicLink;
  }
  return error;
}

Error RealSystem::statusAt(Folder& folder, const std::string& entry, FileStatus& status) {
  if (!validName(entry)) return ENOENT;
  struct stat info;
  int done = entry.empty() ? ::fstat(fdOf(folder), &info)
                           : ::fstatat(fdOf(folder), entry.c_str(), &info, AT_SYMLINK_NOFOLLOW);
  if (done != 0) return lastError();
  status = statusOf(info);
  return 0;
}

Error RealSystem::readLinkAt(Folder& folder, const std::string& entry, std::string& target) {
  if (!validName(entry)) return ENOENT;
  return readLinkIn(fdOf(folder), entryName(entry), target);
}

Error RealSystem::listFolderAt(Folder& folder, std::vector<std::string>& names) {
  int fd = ::openat(fdOf(folder), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return fd < 0 ? lastError() : listOpenFolder(fd, names);
}

Error RealSystem::openForReadingAt(Folder& folder, const std::string& entry,
                                   std::unique_ptr<ReadableFile>& file) {
  return openReadableAt(fdOf(folder), entry, true, file);
}

Error RealSystem::createNewAt(Folder& folder, const std::string& entry,
                              std::unique_ptr<WritableFile>& file) {
  return gagwit::createNewAt(fdOf(folder), entry, file);
}

Error RealSystem::openToRewriteAt(Folder& folder, const std::string& entry,
                                  std::unique_ptr<WritableFile>& file) {
  return gagwit::openToRewriteAt(fdOf(folder), entry, file);
}

Error RealSystem::renameAt(Folder& folder, const std::string& from, const std::string& to) {
  if (!validName(from) || !validName(to)) return ENOENT;
  return result(::renameat(fdOf(folder), from.c_str(), fdOf(folder), to.c_str()));
}

Error RealSystem::linkAt(Folder& folder, const std::string& from, const std::string& to) {
  if (!validName(from) || !validName(to)) return ENOENT;
  return result(::linkat(fdOf(folder), from.c_str(), fdOf(folder), to.c_str(), 0));
}

Error RealSystem::exchangeAt(Folder& folder, const std::string& from, const std::string& to) {
  if (!validName(from) || !validName(to)) return ENOENT;
#if defined(__linux__) && defined(RENAME_EXCHANGE)
  return result(::renameat2(fdOf(folder), from.c_str(), fdOf(folder), to.c_str(), RENAME_EXCHANGE));
#else
  return ENOSYS;
#endif
}

Error RealSystem::unlinkAt(Folder& folder, const std::string& entry) {
  if (!validName(entry) || entry.empty()) return ENOENT;
  return result(::unlinkat(fdOf(folder), entry.c_str(), 0));
}

Error RealSystem::writableAt(Folder& folder, const std::string& entry) {
  if (!validName(entry)) return ENOENT;
  if (Error error = result(::faccessat(fdOf(folder), entryName(entry), W_OK, 0))) return error;
#if defined(STATX_ATTR_APPEND)
  // An append-only or immutable file takes no new content from its start, nor a new file in its
  // place; such a folder takes no rename. The permission bits do not say so.
  struct statx info {};
  if (::statx(fdOf(folder), entryName(entry), AT_SYMLINK_NOFOLLOW, 0, &info) == 0) {
    std::uint64_t unchangeable = STATX_ATTR_APPEND | STATX_ATTR_IMMUTABLE;
    if ((info.stx_attributes & info.stx_attributes_mask & unchangeable) != 0) return EPERM;
  }
#endif
  return 0;
}

Error RealSystem::lockFileAt(Folder& folder, const std::string& entry, bool create,
                             std::unique_ptr<FileLock>& lock) {
  return gagwit::lockFileAt(fdOf(folder), entry, create, lock);
}

Error RealSystem::syncFolderAt(Folder& folder) {
  auto& held = static_cast<FdFolder&>(folder);
  if (held.readable()) return result(::fsync(held.fd()));
  ScopedFd fd(::openat(held.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valid()) return lastError();
  return result(::fsync(fd.get()));
}

}  // namespace gagwit
