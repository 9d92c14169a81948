#ifndef GAGWIT_OS_HANDLES_WINDOWS_H_
#define GAGWIT_OS_HANDLES_WINDOWS_H_

// For the Windows sources of src/os only: owners that close what the system opened.

#include <io.h>
#include <windows.h>

#include <cstdint>
#include <utility>

namespace gagwit {

// A time of Windows (hundreds of nanoseconds since 1601) in nanoseconds since 1970.
inline std::int64_t nanosecondsSince1970(FILETIME time) {
  std::int64_t ticks =
      static_cast<std::int64_t>((std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime);
  return (ticks - 116444736000000000) * 100;
}

// The same in seconds.
inline std::int64_t secondsSince1970(FILETIME time) {
  return nanosecondsSince1970(time) / 1'000'000'000;
}

// A HANDLE, closed when the owner goes; INVALID_HANDLE_VALUE owns nothing.
class ScopedHandle {
 public:
  explicit ScopedHandle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
  ~ScopedHandle() { reset(); }
  ScopedHandle(ScopedHandle&& other) noexcept : handle_(other.release()) {}
  ScopedHandle& operator=(ScopedHandle&& other) noexcept {
    reset(other.release());
    return *this;
  }

  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  HANDLE release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }
  // Closes the handle owned and owns `handle`; returns whether the close succeeded.
  BOOL reset(HANDLE handle = INVALID_HANDLE_VALUE) {
    BOOL closed = valid() ? ::CloseHandle(handle_) : TRUE;
    handle_ = handle;
    return closed;
  }

 private:
  HANDLE handle_;
};

// A descriptor of the C runtime, closed when the owner goes; -1 owns nothing.
class ScopedCrtFd {
 public:
  explicit ScopedCrtFd(int fd) : fd_(fd) {}
  ~ScopedCrtFd() {
    if (fd_ >= 0) ::_close(fd_);
  }
  ScopedCrtFd(const ScopedCrtFd&) = delete;
  ScopedCrtFd& operator=(const ScopedCrtFd&) = delete;

  int get() const { return fd_; }
  // Gives up the descriptor without closing it.
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// A folder search of FindFirstFile, closed when the owner goes.
class ScopedFind {
 public:
  explicit ScopedFind(HANDLE find) : find_(find) {}
  ~ScopedFind() {
    if (find_ != INVALID_HANDLE_VALUE) ::FindClose(find_);
  }
  ScopedFind(const ScopedFind&) = delete;
  ScopedFind& operator=(const ScopedFind&) = delete;

  HANDLE get() const { return find_; }

 private:
  HANDLE find_;
};

}  // namespace gagwit

#endif  // GAGWIT_OS_HANDLES_WINDOWS_H_
