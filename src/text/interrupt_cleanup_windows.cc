#include <windows.h>

#include <array>

#include "text/interrupt_cleanup.h"

// On Windows an interruption arrives as a console control event on a thread of its own. The
// handler takes the lock that SignalsHeld holds, so it waits while interruptions are held, then
// removes the registered files (opened so that they can be removed while open) and ends the
// process.

namespace gagwit {
namespace {

struct Lock {
  Lock() { ::InitializeCriticalSection(&section); }
  CRITICAL_SECTION section;
};

CRITICAL_SECTION& lock() {
  static Lock made;
  return made.section;
}

// The files the handler removes; only changed under the lock.
std::array<const char*, 8> registered{};

BOOL WINAPI removeAndExit(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
  ::EnterCriticalSection(&lock());
  for (const char* path : registered) {
    if (path != nullptr) ::DeleteFileA(path);
  }
  ::ExitProcess(1);
}

}  // namespace

InterruptCleanup::InterruptCleanup() {
  lock();
  ::SetConsoleCtrlHandler(removeAndExit, TRUE);
}

InterruptCleanup::~InterruptCleanup() {
  SignalsHeld held;
  ::SetConsoleCtrlHandler(removeAndExit, FALSE);
  registered.fill(nullptr);
}

void InterruptCleanup::add(const std::string& path) {
  for (const char*& slot : registered) {
    if (slot == nullptr) {
      slot = path.c_str();
      return;
    }
  }
}

void InterruptCleanup::release(const std::string& path) {
  SignalsHeld held;
  for (const char*& slot : registered) {
    if (slot == path.c_str()) slot = nullptr;
  }
}

SignalsHeld::SignalsHeld() { ::EnterCriticalSection(&lock()); }

SignalsHeld::~SignalsHeld() { ::LeaveCriticalSection(&lock()); }

}  // namespace gagwit
