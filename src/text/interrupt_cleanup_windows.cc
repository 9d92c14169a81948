#include <windows.h>

#include <array>

#include "text/interrupt_cleanup.h"
#include "text/interrupt_registry.h"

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

BOOL WINAPI removeAndExit(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
  ::EnterCriticalSection(&lock());
  for (const char* path : interruptFiles) {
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
  interruptFiles.fill(nullptr);
}

SignalsHeld::SignalsHeld() { ::EnterCriticalSection(&lock()); }

SignalsHeld::~SignalsHeld() { ::LeaveCriticalSection(&lock()); }

}  // namespace gagwit
