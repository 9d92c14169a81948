#ifndef GAGWIT_TEXT_INTERRUPT_CLEANUP_H_
#define GAGWIT_TEXT_INTERRUPT_CLEANUP_H_

#include <string>

namespace gagwit {

// While it lives, SIGINT, SIGTERM and SIGHUP (those the process does not ignore) remove every
// file registered with it and end the process with exit status 1; on Windows, Ctrl-C, Ctrl-Break
// and the closing of the console do. Only one may live at a time.
class InterruptCleanup {
 public:
  InterruptCleanup();
  ~InterruptCleanup();
  InterruptCleanup(const InterruptCleanup&) = delete;
  InterruptCleanup& operator=(const InterruptCleanup&) = delete;

  // Registers `path`, which must stay unchanged until it is released. Call it with the signals
  // held, so that the file and its registration come into being together.
  void add(const std::string& path);
  // Forgets `path` again.
  void release(const std::string& path);
};

// Holds those interruptions back while it lives; they take effect when the outermost one ends.
// For the thread that runs the program only.
class SignalsHeld {
 public:
  SignalsHeld();
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;
};

}  // namespace gagwit

#endif  // GAGWIT_TEXT_INTERRUPT_CLEANUP_H_
