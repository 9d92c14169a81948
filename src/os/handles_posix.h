#ifndef GAGWIT_OS_HANDLES_POSIX_H_
#define GAGWIT_OS_HANDLES_POSIX_H_

// For the POSIX sources of src/os only: owners that close what the system opened.

#include <dirent.h>
#include <unistd.h>

#include <utility>

namespace gagwit {

// A file descriptor, closed when the owner goes; -1 owns nothing.
class ScopedFd {
 public:
  explicit ScopedFd(int fd = -1) : fd_(fd) {}
  ~ScopedFd() { reset(); }
  ScopedFd(ScopedFd&& other) noexcept : fd_(other.release()) {}
  ScopedFd& operator=(ScopedFd&& other) noexcept {
    reset(other.release());
    return *this;
  }

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Gives up the descriptor without closing it.
  int release() { return std::exchange(fd_, -1); }
  // Closes the descriptor owned and owns `fd`; returns what close returned (0 when nothing was
  // owned).
  int reset(int fd = -1) {
    int closed = fd_ >= 0 ? ::close(fd_) : 0;
    fd_ = fd;
    return closed;
  }

 private:
  int fd_;
};

// A folder listing, closed when the owner goes.
class ScopedFolder {
 public:
  explicit ScopedFolder(DIR* listing) : listing_(listing) {}
  ~ScopedFolder() {
    if (listing_ != nullptr) ::closedir(listing_);
  }
  ScopedFolder(const ScopedFolder&) = delete;
  ScopedFolder& operator=(const ScopedFolder&) = delete;

  DIR* get() const { return listing_; }

 private:
  DIR* listing_;
};

}  // namespace gagwit

#endif  // GAGWIT_OS_HANDLES_POSIX_H_
