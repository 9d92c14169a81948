#include <windows.h>

#include <cerrno>
#include <cstdint>

#include "os/handles_windows.h"
#include "os/real_system.h"

// Files on Windows, through Win32 handles, with the system's errors given errno values. Names are
// bytes of the system's code page, as the program's arguments are. Every file is opened so that
// others may read, write and remove it while it is open.

namespace gagwit {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr DWORD kMostPerCall = 0x40000000;

Error errnoFor(DWORD error) {
  switch (error) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_ACCESS_DENIED:
      return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return kHeldOpen;
    case ERROR_WRITE_PROTECT:
      return EPERM;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return ENOENT;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_INVALID_HANDLE:
    case ERROR_INVALID_FUNCTION:
      return EINVAL;
    case ERROR_NOT_SUPPORTED:
      return ENOTSUP;
    default:
      return EIO;
  }
}

Error lastError() { return errnoFor(::GetLastError()); }

Error result(BOOL done) { return done ? 0 : lastError(); }

bool validName(const std::string& name) { return name.find('\0') == std::string::npos; }

DWORD mostPerCall(std::size_t size) {
  return size > kMostPerCall ? kMostPerCall : static_cast<DWORD>(size);
}

// Why `call` failed on the existing file `name`. Windows refuses to replace or remove a file that
// another program holds open (a reader of the display file, a virus scanner), most often with
// "access denied"; a file that is neither read-only nor a folder is taken to be held so.
template <typename Call>
Error unlessHeld(const std::string& name, Call call) {
  if (call()) return 0;
  DWORD error = ::GetLastError();
  if (error != ERROR_ACCESS_DENIED) return errnoFor(error);
  DWORD attributes = ::GetFileAttributesA(name.c_str());
  constexpr DWORD kRefusing = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY;
  bool held = attributes != INVALID_FILE_ATTRIBUTES && (attributes & kRefusing) == 0;
  return held ? kHeldOpen : EACCES;
}

Error statusOf(HANDLE handle, FileStatus& status) {
  status = {};
  BY_HANDLE_FILE_INFORMATION info;
  DWORD kind = ::GetFileType(handle);
  if (kind != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &info)) {
    // A device such as NUL, known by its name only; or a pipe.
    status.type = kind == FILE_TYPE_PIPE ? FileType::kOther : FileType::kDevice;
    status.identified = false;
    return 0;
  }
  bool folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  status.type = folder ? FileType::kFolder : FileType::kRegular;
  status.device = info.dwVolumeSerialNumber;
  status.inode = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
  status.size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  status.links = info.nNumberOfLinks;
  FILE_BASIC_INFO basic;
  bool known = ::GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic);
  FILETIME changed =
      known ? FILETIME{basic.ChangeTime.LowPart, static_cast<DWORD>(basic.ChangeTime.HighPart)}
            : info.ftLastWriteTime;
  status.changed = nanosecondsSince1970(changed);
  status.modified = nanosecondsSince1970(info.ftLastWriteTime);
  return 0;
}

// A file read through its handle, as `Base` (a ReadableFile) reads it.
template <typename Base>
class HandleReading : public Base {
 public:
  explicit HandleReading(ScopedHandle handle) : handle_(std::move(handle)) {}

  Error read(char* buffer, std::size_t size, std::size_t& count) override {
    DWORD got = 0;
    BOOL done = ::ReadFile(handle_.get(), buffer, mostPerCall(size), &got, nullptr);
    count = got;
    if (done) return 0;
    DWORD error = ::GetLastError();
    return error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF ? 0 : errnoFor(error);
  }

  Error status(FileStatus& status) override { return statusOf(handle_.get(), status); }

  Error seek(std::uint64_t offset) override {
    LARGE_INTEGER position;
    position.QuadPart = static_cast<LONGLONG>(offset);
    return result(::SetFilePointerEx(handle_.get(), position, nullptr, FILE_BEGIN));
  }

 protected:
  ScopedHandle handle_;
};

using HandleReadable = HandleReading<ReadableFile>;

class HandleScratch : public HandleReading<ScratchFile> {
 public:
  using HandleReading::HandleReading;

  Error write(const char* bytes, std::size_t size, std::size_t& count) override {
    DWORD written = 0;
    BOOL done = ::WriteFile(handle_.get(), bytes, mostPerCall(size), &written, nullptr);
    count = written;
    return result(done);
  }
};

// There are no mode bits or owners to set: a new file takes the permissions of its folder.
class HandleWritable : public WritableFile {
 public:
  explicit HandleWritable(ScopedHandle handle) : handle_(std::move(handle)) {}

  Error write(const char* bytes, std::size_t size, std::size_t& count) override {
    DWORD written = 0;
    BOOL done = ::WriteFile(handle_.get(), bytes, mostPerCall(size), &written, nullptr);
    count = written;
    return result(done);
  }
  Error sync() override {
    // As on POSIX, a device has nothing to flush and says EINVAL.
    if (::GetFileType(handle_.get()) != FILE_TYPE_DISK) return EINVAL;
    return result(::FlushFileBuffers(handle_.get()));
  }
  Error status(FileStatus& status) override { return statusOf(handle_.get(), status); }
  Error setLength(std::uint64_t size) override {
    FILE_END_OF_FILE_INFO end;
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
    return result(::SetFileInformationByHandle(handle_.get(), FileEndOfFileInfo, &end, sizeof end));
  }
  Error setMode(std::uint32_t) override { return 0; }
  Error setOwner(std::uint32_t) override { return 0; }
  Error setGroup(std::uint32_t) override { return 0; }
  Error close() override { return result(handle_.reset()); }

 private:
  ScopedHandle handle_;
};

// The error of a failed open of `name`: a folder refuses with "access denied", which POSIX calls
// EISDIR.
Error openError(const std::string& name) {
  DWORD error = ::GetLastError();
  DWORD attributes = ::GetFileAttributesA(name.c_str());
  bool folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
  return error == ERROR_ACCESS_DENIED && folder ? EISDIR : errnoFor(error);
}

// Opens `name` for writing, as `disposition` says (CREATE_NEW or OPEN_EXISTING), never emptied
// and never through a reparse point: the file itself is opened, and refused if it is one.
Error openForWriting(const std::string& name, DWORD disposition,
                     std::unique_ptr<WritableFile>& file) {
  if (!validName(name)) return ENOENT;
  ScopedHandle handle(::CreateFileA(name.c_str(), GENERIC_WRITE, kShareAll, nullptr, disposition,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!handle.valid()) return openError(name);
  FILE_BASIC_INFO basic;
  if (::GetFileType(handle.get()) == FILE_TYPE_DISK &&
      ::GetFileInformationByHandleEx(handle.get(), FileBasicInfo, &basic, sizeof basic) &&
      (basic.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    return kSymbolicLink;
  }
  file = std::make_unique<HandleWritable>(std::move(handle));
  return 0;
}

// The lock LockFileEx took on its file; closing the handle releases it.
class HandleLock : public FileLock {
 public:
  HandleLock(ScopedHandle handle, bool made) : handle_(std::move(handle)), made_(made) {}

  bool made() const override { return made_; }

 private:
  ScopedHandle handle_;
  bool made_;
};

}  // namespace

Error RealSystem::openForReading(const std::string& name, std::unique_ptr<ReadableFile>& file) {
  if (name.empty() || !validName(name)) return ENOENT;
  // A folder does not open this way.
  ScopedHandle handle(::CreateFileA(name.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!handle.valid()) return openError(name);
  file = std::make_unique<HandleReadable>(std::move(handle));
  return 0;
}

Error RealSystem::openStandardInput(std::unique_ptr<ReadableFile>& file) {
  HANDLE process = ::GetCurrentProcess();
  HANDLE handle = INVALID_HANDLE_VALUE;
  HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  if (input == nullptr || input == INVALID_HANDLE_VALUE) return EBADF;
  if (!::DuplicateHandle(process, input, process, &handle, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
    return lastError();
  }
  file = std::make_unique<HandleReadable>(ScopedHandle(handle));
  return 0;
}

Error RealSystem::createScratchFile(std::unique_ptr<ScratchFile>& file) {
  char folder[MAX_PATH + 1];
  char name[MAX_PATH + 1];
  DWORD length = ::GetTempPathA(sizeof folder, folder);
  if (length == 0 || length > MAX_PATH) return ENOENT;
  if (::GetTempFileNameA(folder, "gag", 0, name) == 0) return lastError();
  // The name is made empty and left there; it is opened again as it is, shared with no one, and
  // goes when the handle is closed.
  ScopedHandle handle(::CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  if (!handle.valid()) {
    Error error = lastError();
    ::DeleteFileA(name);
    return error;
  }
  file = std::make_unique<HandleScratch>(std::move(handle));
  return 0;
}

Error RealSystem::createNew(const std::string& name, std::unique_ptr<WritableFile>& file) {
  return openForWriting(name, CREATE_NEW, file);
}

Error RealSystem::openToRewrite(const std::string& name, std::unique_ptr<WritableFile>& file) {
  return openForWriting(name, OPEN_EXISTING, file);
}

Error RealSystem::status(const std::string& name, FileStatus& status) {
  if (!validName(name)) return ENOENT;
  // Opened for its attributes only; folders too.
  ScopedHandle handle(::CreateFileA(name.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!handle.valid()) return lastError();
  return statusOf(handle.get(), status);
}

// Symbolic links are rare on Windows and need rights to make; a name stands for what it opens.
Error RealSystem::linkStatus(const std::string& name, FileStatus& status) {
  return this->status(name, status);
}

Error RealSystem::readLink(const std::string&, std::string&) { return EINVAL; }

Error RealSystem::listFolder(const std::string& folder, std::vector<std::string>& names) {
  if (!validName(folder)) return ENOENT;
  WIN32_FIND_DATAA entry;
  std::string pattern = folder.empty() ? std::string(".\\") : folder;
  if (pattern.back() != '/' && pattern.back() != '\\' && pattern.back() != ':') pattern += '\\';
  pattern += '*';
  ScopedFind find(::FindFirstFileA(pattern.c_str(), &entry));
  if (find.get() == INVALID_HANDLE_VALUE) return lastError();
  names.clear();
  do {
    std::string name = entry.cFileName;
    if (name != "." && name != "..") names.push_back(std::move(name));
  } while (::FindNextFileA(find.get(), &entry));
  return ::GetLastError() == ERROR_NO_MORE_FILES ? 0 : lastError();
}

Error RealSystem::rename(const std::string& from, const std::string& to) {
  if (!validName(from) || !validName(to)) return ENOENT;
  return unlessHeld(to, [&] {
    return ::MoveFileExA(from.c_str(), to.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  });
}

Error RealSystem::link(const std::string& from, const std::string& to) {
  if (!validName(from) || !validName(to)) return ENOENT;
  return result(::CreateHardLinkA(to.c_str(), from.c_str(), nullptr));
}

// Windows has no swap of two names in one step.
Error RealSystem::exchange(const std::string&, const std::string&) { return ENOSYS; }

Error RealSystem::unlink(const std::string& name) {
  if (!validName(name)) return ENOENT;
  return unlessHeld(name, [&] { return ::DeleteFileA(name.c_str()); });
}

// Windows keeps no write bit for a folder; a read-only file refuses writes.
Error RealSystem::writable(const std::string& name) {
  if (!validName(name)) return ENOENT;
  DWORD attributes = ::GetFileAttributesA(name.empty() ? "." : name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return lastError();
  bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  return !folder && (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? EACCES : 0;
}

// MOVEFILE_WRITE_THROUGH has made each rename durable already.
Error RealSystem::syncFolder(const std::string&) { return 0; }

Error RealSystem::lockFile(const std::string& name, bool create, std::unique_ptr<FileLock>& lock) {
  if (!validName(name)) return ENOENT;
  // An existing lock file is opened as it is; a missing one is made new. A reparse point (a
  // symbolic link, a junction) is opened itself, and refused.
  auto open = [&](DWORD disposition) {
    return ScopedHandle(::CreateFileA(name.c_str(), GENERIC_READ, kShareAll, nullptr, disposition,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
                                      nullptr));
  };
  ScopedHandle handle = open(OPEN_EXISTING);
  Error error = handle.valid() ? 0 : openError(name);
  bool made = false;
  // Made where it is missing; opened again where another run made it meanwhile.
  for (bool missing = error == ENOENT; create && missing;) {
    handle = open(CREATE_NEW);
    error = handle.valid() ? 0 : openError(name);
    made = error == 0;
    missing = false;
    if (error == EEXIST) {
      handle = open(OPEN_EXISTING);
      error = handle.valid() ? 0 : openError(name);
      missing = error == ENOENT;
    }
  }
  if (error != 0) return error;
  BY_HANDLE_FILE_INFORMATION information;
  if (!::GetFileInformationByHandle(handle.get(), &information)) return lastError();
  if (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return kSymbolicLink;
  if (::GetFileType(handle.get()) != FILE_TYPE_DISK) return kNotAFile;
  OVERLAPPED start{};
  DWORD flags = LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY;
  if (!::LockFileEx(handle.get(), flags, 0, 1, 0, &start)) {
    DWORD error = ::GetLastError();
    return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? EWOULDBLOCK
                                                                      : errnoFor(error);
  }
  lock = std::make_unique<HandleLock>(std::move(handle), made);
  return 0;
}

}  // namespace gagwit
