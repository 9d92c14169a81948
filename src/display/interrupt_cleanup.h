#ifndef GAGWIT_DISPLAY_INTERRUPT_CLEANUP_H_
#define GAGWIT_DISPLAY_INTERRUPT_CLEANUP_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "os/system.h"

namespace gagwit {

// While it lives, an interruption of the process (SIGINT, SIGTERM or SIGHUP, unless the process
// ignores it; on Windows Ctrl-C, Ctrl-Break and the closing of the console) removes every file
// registered with it, writes the farewell to standard output, and ends the process as the
// interruption would have (killed by the signal; STATUS_CONTROL_C_EXIT on Windows). Several may
// live at once, on one System: each removes what it registered, and an interruption removes
// what any of them registered.
class InterruptCleanup {
 public:
  explicit InterruptCleanup(System& system);
  ~InterruptCleanup();
  InterruptCleanup(const InterruptCleanup&) = delete;
  InterruptCleanup& operator=(const InterruptCleanup&) = delete;

  // Registers `name`, which must stay unchanged until it is released. Register a file before it
  // is made, under a name no other file can have, so that no interruption can leave it: one that
  // comes first removes nothing.
  void add(const std::string& name);
  // Forgets `name` again.
  void release(const std::string& name);

  // Sets what an interruption writes to standard output before the process ends: the console's
  // reset of the exit step. At most kMostFarewell bytes are kept.
  static constexpr std::size_t kMostFarewell = 32;
  static void setFarewell(std::string_view bytes);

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
