#ifndef GAGWIT_TEXT_FILE_OPERATIONS_H_
#define GAGWIT_TEXT_FILE_OPERATIONS_H_

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace gagwit {

// The system calls by which display files are written and put in place. Each returns what the
// POSIX call of its name returns and leaves errno set the same way; tests override one to make
// it fail.
class FileOperations {
 public:
  virtual ~FileOperations() = default;

  virtual int open(const std::string& path, int flags, mode_t mode);
  virtual ssize_t write(int fd, const char* bytes, std::size_t size);
  virtual int fsync(int fd);
  virtual int close(int fd);
  virtual int rename(const std::string& from, const std::string& to);
  virtual int link(const std::string& from, const std::string& to);
  virtual int unlink(const std::string& path);
};

// The operations of the running system.
FileOperations& systemFileOperations();

}  // namespace gagwit

#endif  // GAGWIT_TEXT_FILE_OPERATIONS_H_
