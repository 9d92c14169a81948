#ifndef GAGWIT_TEXT_FILE_OPERATIONS_H_
#define GAGWIT_TEXT_FILE_OPERATIONS_H_

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace gagwit {

// The system calls by which display files are written and put in place. Each returns what the
// POSIX call of its name returns (0 or a descriptor, -1 on failure) and leaves errno set the same
// way; tests override one to make it fail.
class FileOperations {
 public:
  virtual ~FileOperations() = default;

  // Creates `path`, which must not exist yet, for writing only, with mode 0666 less the umask.
  // Fails with EEXIST when the name is taken.
  virtual int createNew(const std::string& path);
  // Opens the existing `path` for writing only, emptied.
  virtual int openToRewrite(const std::string& path);
  virtual ssize_t write(int fd, const char* bytes, std::size_t size);
  virtual int fsync(int fd);
  virtual int close(int fd);
  // Renames `from` to `to`, replacing the file `to` names, in one step.
  virtual int rename(const std::string& from, const std::string& to);
  // Gives the file `from` a second name `to`; fails with EEXIST when that is taken.
  virtual int link(const std::string& from, const std::string& to);
  virtual int unlink(const std::string& path);
  // Makes the renames into `folder` (empty: the current folder) durable.
  virtual int syncFolder(const std::string& folder);
};

// The operations of the running system.
FileOperations& systemFileOperations();

}  // namespace gagwit

#endif  // GAGWIT_TEXT_FILE_OPERATIONS_H_
