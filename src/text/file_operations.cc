/*
 * Hands each operation straight to the POSIX call of its name without retrying, so short writes,
 * EINTR and errno reach the caller as they are.
 */
#include "text/file_operations.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace gagwit {

int FileOperations::open(const std::string& path, int flags, mode_t mode) {
  return ::open(path.c_str(), flags, mode);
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

// Built on the first call and then shared; the class holds no data, so callers share no state.
FileOperations& systemFileOperations() {
  static FileOperations operations;
  return operations;
}

}  // namespace gagwit
