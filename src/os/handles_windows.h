#ifndef GAGWIT_OS_HANDLES_WINDOWS_H_
#define GAGWIT_OS_HANDLES_WINDOWS_H_

// For the Windows sources of src/os only: owners that close what the system opened.

#include <windows.h>

#include <utility>

namespace gagwit {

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
