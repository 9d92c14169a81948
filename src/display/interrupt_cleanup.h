#ifndef GAGWIT_DISPLAY_INTERRUPT_CLEANUP_H_
#define GAGWIT_DISPLAY_INTERRUPT_CLEANUP_H_

#include <string>

#include "os/system.h"

namespace gagwit {

// While it lives, an interruption of the process (SIGINT, SIGTERM or SIGHUP, unless the process
// ignores it; on Windows Ctrl-C, Ctrl-Break and the closing of the console) removes every file
// registered with it and ends the process with exit status 1. Only one may live at a time.
class InterruptCleanup {
 public:
  explicit InterruptCleanup(System& system);
  ~InterruptCleanup();
  InterruptCleanup(const InterruptCleanup&) = delete;
  InterruptCleanup& operator=(const InterruptCleanup&) = delete;

  // Registers `name`, which must stay unchanged until it is released. Call it with interruptions
  // held, so that the file and its registration come into being together.
  void add(const std::string& name);
  // Forgets `name` again.
  void release(const std::string& name);

 private:
  System& system_;
};

// Holds interruptions back while it lives; they take effect when the outermost one ends. For the
// thread that runs the program only.
class InterruptionsHeld {
 public:
  explicit InterruptionsHeld(System& system);
  ~InterruptionsHeld();
  InterruptionsHeld(const InterruptionsHeld&) = delete;
  InterruptionsHeld& operator=(const InterruptionsHeld&) = delete;

 private:
  System& system_;
};

}  // namespace gagwit

#endif  // GAGWIT_DISPLAY_INTERRUPT_CLEANUP_H_
