#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdint>

#include "text/file_operations.h"

// The display file calls on Windows, as descriptors of the C runtime over Win32 handles, with
// errno set from the system's error. Every file is opened in binary mode.

namespace gagwit {
namespace {

int errnoFor(DWORD error) {
  switch (error) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EACCES;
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

int failed() {
  errno = errnoFor(::GetLastError());
  return -1;
}

int result(BOOL done) { return done ? 0 : failed(); }

// A file that another process holds open without sharing its removal (a reader of the display
// file, a virus scanner) can be neither renamed over nor removed until it is closed. `call` is
// tried again for about a second before that counts as a failure.
template <typename Call>
BOOL retried(Call call) {
  for (DWORD pause = 1;; pause *= 2) {
    if (call()) return TRUE;
    DWORD error = ::GetLastError();
    bool held = error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
                error == ERROR_LOCK_VIOLATION;
    if (!held || pause > 512) return FALSE;
    ::Sleep(pause);
    ::SetLastError(error);
  }
}

HANDLE handleOf(int fd) { return reinterpret_cast<HANDLE>(::_get_osfhandle(fd)); }

// A descriptor for a file opened for writing. Other processes may read it, and the interrupt
// handler may remove it while it is open.
int openForWriting(const std::string& path, DWORD disposition) {
  if (path.find('\0') != std::string::npos) {
    errno = ENOENT;
    return -1;
  }
  HANDLE handle = ::CreateFileA(path.c_str(), GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return failed();
  if (disposition == OPEN_EXISTING && ::GetFileType(handle) == FILE_TYPE_DISK &&
      !::SetEndOfFile(handle)) {
    int error = failed();
    ::CloseHandle(handle);
    return error;
  }
  int fd = ::_open_osfhandle(reinterpret_cast<std::intptr_t>(handle), _O_WRONLY | _O_BINARY);
  if (fd < 0) ::CloseHandle(handle);
  return fd;
}

}  // namespace

int FileOperations::createNew(const std::string& path) { return openForWriting(path, CREATE_NEW); }

int FileOperations::openToRewrite(const std::string& path) {
  return openForWriting(path, OPEN_EXISTING);
}

ssize_t FileOperations::write(int fd, const char* bytes, std::size_t size) {
  DWORD count = 0;
  DWORD most = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
  if (!::WriteFile(handleOf(fd), bytes, most, &count, nullptr)) return failed();
  return static_cast<ssize_t>(count);
}

int FileOperations::fsync(int fd) {
  // As on POSIX, a device has nothing to flush and says EINVAL.
  if (::GetFileType(handleOf(fd)) != FILE_TYPE_DISK) {
    errno = EINVAL;
    return -1;
  }
  return result(::FlushFileBuffers(handleOf(fd)));
}

int FileOperations::close(int fd) { return ::_close(fd); }

int FileOperations::rename(const std::string& from, const std::string& to) {
  return result(retried([&] {
    return ::MoveFileExA(from.c_str(), to.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  }));
}

int FileOperations::link(const std::string& from, const std::string& to) {
  return result(::CreateHardLinkA(to.c_str(), from.c_str(), nullptr));
}

int FileOperations::unlink(const std::string& path) {
  return result(retried([&] { return ::DeleteFileA(path.c_str()); }));
}

// MOVEFILE_WRITE_THROUGH has made each rename durable already.
int FileOperations::syncFolder(const std::string&) { return 0; }

FileOperations& systemFileOperations() {
  static FileOperations operations;
  return operations;
}

}  // namespace gagwit
