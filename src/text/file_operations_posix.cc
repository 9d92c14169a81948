/*
 * Carries out the display file operations with single POSIX calls and no retries, so a short write
 * or EINTR is left to the caller. fsync flushes a file's contents, while syncFolder flushes the
 * folder entry that a rename changed.
 */
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include "text/file_operations.h"

namespace gagwit {

int FileOperations::createNew(const std::string& path) {
  // O_EXCL makes a taken name fail, even one that is a dangling symbolic link.
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
}

int FileOperations::openToRewrite(const std::string& path) {
  // Without O_CREAT a missing file fails with ENOENT.
  return ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
}

ssize_t FileOperations::write(int fd, const char* bytes, std::size_t size) {
  return ::write(fd, bytes, size);
}

int FileOperations::fsync(int fd) { return ::fsync(fd); }

int FileOperations::close(int fd) { return ::close(fd); }

int FileOperations::rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str());
}

int FileOperations::link(const std::string& from, const std::string& to) {
  return ::link(from.c_str(), to.c_str());
}

int FileOperations::unlink(const std::string& path) { return ::unlink(path.c_str()); }

int FileOperations::syncFolder(const std::string& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  int synced = ::fsync(fd);
  ::close(fd);
  return synced;
}

FileOperations& systemFileOperations() {
  static FileOperations operations;
  return operations;
}

}  // namespace gagwit
