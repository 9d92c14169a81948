#include <windows.h>

#include "os/real_system.h"

// On Windows an interruption arrives as a console control event on a thread of its own. It takes
// the lock that holdInterruptions holds, so it waits while interruptions are held, and keeps it
// while the handler ends the process. Files are opened so that they can be removed while open.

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

System::InterruptHandler currentHandler = nullptr;

BOOL WINAPI onConsoleEvent(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
  ::EnterCriticalSection(&lock());
  if (currentHandler == nullptr) {
    ::LeaveCriticalSection(&lock());
    return FALSE;
  }
  currentHandler(static_cast<int>(event));
  return TRUE;
}

}  // namespace

void RealSystem::handleInterruptions(InterruptHandler handler) {
  lock();
  if (handler != nullptr && currentHandler == nullptr)
    ::SetConsoleCtrlHandler(onConsoleEvent, TRUE);
  if (handler == nullptr && currentHandler != nullptr) {
    ::SetConsoleCtrlHandler(onConsoleEvent, FALSE);
  }
  currentHandler = handler;
}

void RealSystem::holdInterruptions() { ::EnterCriticalSection(&lock()); }

void RealSystem::releaseInterruptions() { ::LeaveCriticalSection(&lock()); }

void RealSystem::removeAfterInterruption(const char* name) { ::DeleteFileA(name); }

void RealSystem::endAfterInterruption(int) { ::ExitProcess(STATUS_CONTROL_C_EXIT); }

}  // namespace gagwit
