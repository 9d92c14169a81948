#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__linux__)
#include <sys/syscall.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>

#include "os/files_posix_internal.h"
#include "os/handles_posix.h"
#include "os/mapping_posix.h"
#include "os/real_system.h"

namespace gagwit {

// c_str() ends at the first NUL for the system, so "a\0b" would reach the file "a" instead.
bool validName(const std::string& name) { return name.find('\0') == std::string::npos; }

Error lastError() { return errno; }

Error result(int returned) { return returned == 0 ? 0 : lastError(); }

namespace {

// FIFOs and sockets end up as kOther. A symbolic link shows only through lstat, since stat follows
// it.
FileType typeOf(mode_t mode) {
  if (S_ISREG(mode)) return FileType::kRegular;
  if (S_ISDIR(mode)) return FileType::kFolder;
  if (S_ISLNK(mode)) return FileType::kSymbolicLink;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return FileType::kDevice;
  return FileType::kOther;
}

}  // namespace

FileStatus statusOf(const struct stat& info) {
  FileStatus status;
  status.type = typeOf(info.st_mode);
  status.device = static_cast<std::uint64_t>(info.st_dev);
  status.inode = static_cast<std::uint64_t>(info.st_ino);
  status.size = static_cast<std::uint64_t>(info.st_size);
  status.changed =
      static_cast<std::int64_t>(info.st_ctim.tv_sec) * 1'000'000'000 + info.st_ctim.tv_nsec;
  status.modified =
      static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
  status.mode = static_cast<std::uint32_t>(info.st_mode & 07777);
  status.owner = info.st_uid;
  status.group = info.st_gid;
  status.links = static_cast<std::uint64_t>(info.st_nlink);
  return status;
}

namespace {

// A file read through its descriptor, as `Base` (a ReadableFile) reads it.
template <typename Base>
class FdReading : public Base {
 public:
  explicit FdReading(ScopedFd fd) : fd_(std::move(fd)) {}
  // A file whose status was just looked at as it was opened: the first status() gives it again.
  FdReading(ScopedFd fd, const FileStatus& opened) : fd_(std::move(fd)), opened_(opened) {}

  // May deliver fewer bytes than asked for. A `count` of 0 with no error is the end of the file
  // when `size` is not 0.
  Error read(char* buffer, std::size_t size, std::size_t& count) override {
    ssize_t got = ::read(fd_.get(), buffer, size);
    count = got > 0 ? static_cast<std::size_t>(got) : 0;
    return got < 0 ? lastError() : 0;
  }

  Error status(FileStatus& status) override {
    if (opened_) {
      status = *std::exchange(opened_, std::nullopt);
      return 0;
    }
    struct stat info;
    if (::fstat(fd_.get(), &info) != 0) return lastError();
    status = statusOf(info);
    return 0;
  }

  Error map(std::uint64_t offset, std::size_t size, std::unique_ptr<MappedBytes>& mapped) override {
    return kFilesMapped ? mapFile(fd_.get(), offset, size, mapped) : ENODEV;
  }

  Error seek(std::uint64_t offset) override {
    auto position = static_cast<off_t>(offset);
    // off_t is signed: 2^63 would turn negative. The second test catches a 32-bit off_t, where
    // 2^32 + 5 would be cut to 5 and seek to the wrong place.
    if (position < 0 || static_cast<std::uint64_t>(position) != offset) return EOVERFLOW;
    return ::lseek(fd_.get(), position, SEEK_SET) == position ? 0 : lastError();
  }

 protected:
  ScopedFd fd_;
  std::optional<FileStatus> opened_;
};

using FdReadable = FdReading<ReadableFile>;

class FdScratch : public FdReading<ScratchFile> {
 public:
  using FdReading::FdReading;

  Error write(const char* bytes, std::size_t size, std::size_t& count) override {
    ssize_t written = ::write(fd_.get(), bytes, size);
    count = written > 0 ? static_cast<std::size_t>(written) : 0;
    return written < 0 ? lastError() : 0;
  }
};

class FdWritable : public WritableFile {
 public:
  explicit FdWritable(ScopedFd fd) : fd_(std::move(fd)) {}

  Error write(const char* bytes, std::size_t size, std::size_t& count) override {
    ssize_t written = ::write(fd_.get(), bytes, size);
    count = written > 0 ? static_cast<std::size_t>(written) : 0;
    return written < 0 ? lastError() : 0;
  }
  Error sync() override { return result(::fsync(fd_.get())); }
  Error status(FileStatus& status) override {
    struct stat info;
    if (::fstat(fd_.get(), &info) != 0) return lastError();
    status = statusOf(info);
    return 0;
  }
  Error setLength(std::uint64_t size) override {
    auto length = static_cast<off_t>(size);
    if (length < 0 || static_cast<std::uint64_t>(length) != size) return EOVERFLOW;
    return result(::ftruncate(fd_.get(), length));
  }
  Error setMode(std::uint32_t mode) override { return result(::fchmod(fd_.get(), mode)); }
  Error setOwner(std::uint32_t owner) override {
    return result(::fchown(fd_.get(), owner, static_cast<gid_t>(-1)));
  }
  Error setGroup(std::uint32_t group) override {
    return result(::fchown(fd_.get(), static_cast<uid_t>(-1), group));
  }
  Error close() override { return result(fd_.reset()); }

 private:
  ScopedFd fd_;
};

// The status of `name` by `query`, stat or lstat.
Error statusBy(int (*query)(const char*, struct stat*), const std::string& name,
               FileStatus& status) {
  struct stat info;
  if (!validName(name)) return ENOENT;
  if (query(name.c_str(), &info) != 0) return lastError();
  status = statusOf(info);
  return 0;
}

// An empty folder name means the current folder. The pointer may point into `folder`, so it lasts
// only as long as that string is unchanged.
const char* folderName(const std::string& folder) { return folder.empty() ? "." : folder.c_str(); }

// Why an open of `name` in `folder` that refused to follow a symbolic link failed: kSymbolicLink
// where the name is one, or the error itself.
Error linkOrError(int folder, const std::string& name) {
  Error error = lastError();
  struct stat info;
  if (error == ELOOP && ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISLNK(info.st_mode)) {
    return kSymbolicLink;
  }
  return error;
}

// The lock flock(2) took on its file; closing the file releases it.
class FdLock : public FileLock {
 public:
  FdLock(ScopedFd fd, bool made) : fd_(std::move(fd)), made_(made) {}

  bool made() const override { return made_; }
  void giveTo(std::uint32_t owner, std::uint32_t group) override {
    // The group first: once the owner is another user's, the group can no longer be changed.
    (void)::fchown(fd_.get(), static_cast<uid_t>(-1), group);
    (void)::fchown(fd_.get(), owner, static_cast<gid_t>(-1));
  }

 private:
  ScopedFd fd_;
  bool made_;
};

// Opens the lock file `name` read only (a lock file that another user made can be locked too),
// never through a symbolic link; with `create` it is made, new. O_NONBLOCK: a FIFO does not hold
// the open up.
Error openLockFile(int folder, const std::string& name, bool create, ScopedFd& fd) {
  int flags = O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW;
  fd.reset(::openat(folder, name.c_str(), create ? flags | O_CREAT | O_EXCL : flags, 0640));
  if (fd.valid()) return 0;
  Error error = linkOrError(folder, name);
  return error == ENXIO ? kNotAFile : error;  // a socket
}

}  // namespace

Error openReadableAt(int folder, const std::string& name, bool nofollow,
                     std::unique_ptr<ReadableFile>& file) {
  if (!validName(name)) return ENOENT;
  // O_NONBLOCK keeps the open of a FIFO without a writer from waiting; it is cleared at once
  // where it would change the reads (F_SETFL 0 clears every status flag, and no other is set).
  int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (nofollow ? O_NOFOLLOW : 0);
  ScopedFd fd(::openat(folder, name.c_str(), flags));
  if (!fd.valid()) return nofollow ? linkOrError(folder, name) : lastError();
  // O_NONBLOCK changes nothing for a regular file; on anything else it is cleared.
  struct stat info;
  if (::fstat(fd.get(), &info) != 0) return lastError();
  if (!S_ISREG(info.st_mode) && ::fcntl(fd.get(), F_SETFL, 0) != 0) return lastError();
  file = std::make_unique<FdReadable>(std::move(fd), statusOf(info));
  return 0;
}

Error createNewAt(int folder, const std::string& name, std::unique_ptr<WritableFile>& file) {
  if (!validName(name)) return ENOENT;
  int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC;
  ScopedFd fd(::openat(folder, name.c_str(), flags, 0666));
  if (!fd.valid()) return lastError();
  file = std::make_unique<FdWritable>(std::move(fd));
  return 0;
}

Error openToRewriteAt(int folder, const std::string& name, std::unique_ptr<WritableFile>& file) {
  if (!validName(name)) return ENOENT;
  // O_NONBLOCK: a FIFO without a reader fails at once (ENXIO) instead of waiting for one.
  int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW;
  ScopedFd fd(::openat(folder, name.c_str(), flags));
  if (!fd.valid()) {
    Error error = linkOrError(folder, name);
    return error == ENXIO ? kNotAFile : error;
  }
  struct stat info;
  if (::fstat(fd.get(), &info) != 0) return lastError();
  if (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)) return kNotAFile;
  if (::fcntl(fd.get(), F_SETFL, 0) != 0) return lastError();
  file = std::make_unique<FdWritable>(std::move(fd));
  return 0;
}

Error lockFileAt(int folder, const std::string& name, bool create,
                 std::unique_ptr<FileLock>& lock) {
  if (!validName(name)) return ENOENT;
  // An existing lock file is opened as it is, so that the rules for making files in shared
  // folders (fs.protected_regular) cannot change the outcome; a missing one is made new.
  ScopedFd fd;
  bool made = false;
  Error error = openLockFile(folder, name, false, fd);
  // Made where it is missing; opened again where another run made it meanwhile.
  for (bool missing = error == ENOENT; create && missing;) {
    error = openLockFile(folder, name, true, fd);
    made = error == 0;
    missing = error == EEXIST && (error = openLockFile(folder, name, false, fd)) == ENOENT;
  }
  if (error != 0) return error;
  struct stat info;
  if (::fstat(fd.get(), &info) != 0) return lastError();
  if (S_ISDIR(info.st_mode)) return EISDIR;
  if (!S_ISREG(info.st_mode)) return kNotAFile;
  if (made && ::fchmod(fd.get(), 0640) != 0) return lastError();  // whatever the umask
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return errno == EAGAIN ? EWOULDBLOCK : errno;
  lock = std::make_unique<FdLock>(std::move(fd), made);
  return 0;
}

Error readLinkIn(int folder, const char* name, std::string& target) {
  std::string text(256, '\0');
  for (;;) {
    ssize_t size = ::readlinkat(folder, name, text.data(), text.size());
    if (size < 0) return lastError();
    if (static_cast<std::size_t>(size) < text.size()) {
      text.resize(static_cast<std::size_t>(size));
      target = std::move(text);
      return 0;
    }
    text.resize(text.size() * 2);
  }
}

Error listOpenFolder(int fd, std::vector<std::string>& names) {
  names.clear();
#if defined(__linux__)
  // The kernel's entries read straight into a buffer of the stack: a folder stream would look at
  // the folder and its descriptor's flags first.
  ScopedFd owned(fd);
  alignas(8) char buffer[16384];
  for (;;) {
    long got = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
    if (got < 0) return lastError();
    if (got == 0) return 0;
    for (long at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const struct dirent64*>(buffer + at);
      std::string_view name(entry->d_name);
      if (name != "." && name != "..") names.emplace_back(name);
      at += entry->d_reclen;
    }
  }
#else
  ScopedFolder listing(::fdopendir(fd));
  if (listing.get() == nullptr) {
    Error error = lastError();
    ::close(fd);
    return error;
  }
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(listing.get());
    if (entry == nullptr) return lastError();
    std::string_view name(entry->d_name);
    if (name != "." && name != "..") names.emplace_back(name);
  }
#endif
}

Error RealSystem::openForReading(const std::string& name, std::unique_ptr<ReadableFile>& file) {
  return openReadableAt(AT_FDCWD, name, false, file);
}

Error RealSystem::openStandardInput(std::unique_ptr<ReadableFile>& file) {
  ScopedFd fd(::fcntl(0, F_DUPFD_CLOEXEC, 3));
  if (!fd.valid()) return lastError();
  file = std::make_unique<FdReadable>(std::move(fd));
  return 0;
}

Error RealSystem::createScratchFile(std::unique_ptr<ScratchFile>& file) {
  const char* folder = std::getenv("TMPDIR");
  std::string name = folder != nullptr && *folder != '\0' ? folder : "/tmp";
  name += "/gagwit-XXXXXX";
  // mkstemp makes the file new, never through a link, readable and writable by its owner only.
  ScopedFd fd(::mkostemp(name.data(), O_CLOEXEC));
  if (!fd.valid()) return lastError();
  if (::unlink(name.c_str()) != 0) return lastError();
  file = std::make_unique<FdScratch>(std::move(fd));
  return 0;
}

Error RealSystem::createNew(const std::string& name, std::unique_ptr<WritableFile>& file) {
  return gagwit::createNewAt(AT_FDCWD, name, file);
}

Error RealSystem::openToRewrite(const std::string& name, std::unique_ptr<WritableFile>& file) {
  return gagwit::openToRewriteAt(AT_FDCWD, name, file);
}

Error RealSystem::status(const std::string& name, FileStatus& status) {
  return statusBy(::stat, name, status);
}

Error RealSystem::linkStatus(const std::string& name, FileStatus& status) {
  return statusBy(::lstat, name, status);
}

Error RealSystem::readLink(const std::string& name, std::string& target) {
  if (!validName(name)) return ENOENT;
  return readLinkIn(AT_FDCWD, name.c_str(), target);
}

Error RealSystem::listFolder(const std::string& folder, std::vector<std::string>& names) {
  if (!validName(folder)) return ENOENT;
  int fd = ::open(folderName(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return fd < 0 ? lastError() : listOpenFolder(fd, names);
}

Error RealSystem::rename(const std::string& from, const std::string& to) {
  if (!validName(from) || !validName(to)) return ENOENT;
  // Replaces an existing `to` in one step; across file systems it fails with EXDEV.
  return result(::rename(from.c_str(), to.c_str()));
}

Error RealSystem::link(const std::string& from, const std::string& to) {
  if (!validName(from) || !validName(to)) return ENOENT;
  // Unlike rename, this fails with EEXIST when `to` exists.
  return result(::link(from.c_str(), to.c_str()));
}

Error RealSystem::exchange(const std::string& from, const std::string& to) {
  if (!validName(from) || !validName(to)) return ENOENT;
#if defined(__linux__) && defined(RENAME_EXCHANGE)
  // Both names have to exist, and at no moment is either of them missing.
  return result(::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE));
#else
  return ENOSYS;
#endif
}

Error RealSystem::unlink(const std::string& name) {
  if (!validName(name)) return ENOENT;
  return result(::unlink(name.c_str()));
}

Error RealSystem::writable(const std::string& name) {
  if (!validName(name)) return ENOENT;
  // access judges by the real user ID, not the effective one.
  return result(::access(folderName(name), W_OK));
}

Error RealSystem::syncFolder(const std::string& folder) {
  if (!validName(folder)) return ENOENT;
  ScopedFd fd(::open(folderName(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valid()) return lastError();
  // A new or changed name in a folder is durable only once the folder itself is flushed; flushing
  // the file is not enough for that.
  return result(::fsync(fd.get()));
}

Error RealSystem::lockFile(const std::string& name, bool create, std::unique_ptr<FileLock>& lock) {
  return gagwit::lockFileAt(AT_FDCWD, name, create, lock);
}

}  // namespace gagwit
