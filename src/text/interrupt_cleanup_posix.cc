/*
 * Has the signals unlink the registered files and exit, and holds them back by blocking them in
 * the signal mask. The constructor installs the handler, the destructor puts the earlier actions
 * back, and SignalsHeld counts its nesting in holdDepth.
 */
#include <signal.h>
#include <unistd.h>

#include <array>

#include "text/interrupt_cleanup.h"
#include "text/interrupt_registry.h"

namespace gagwit {
namespace {

constexpr std::array<int, 3> kSignals = {SIGINT, SIGTERM, SIGHUP};

// The handlers in place before the cleanup's; the mask before the outermost hold.
struct sigaction previousActions[kSignals.size()];
sigset_t maskBeforeHold;
int holdDepth = 0;

// Calls only unlink and _exit, which are async-signal-safe; exit would run atexit handlers and
// flush streams in the middle of whatever was interrupted.
void removeAndExit(int) {
  for (const char* path : interruptFiles) {
    if (path != nullptr) ::unlink(path);
  }
  ::_exit(1);
}

sigset_t heldSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kSignals) sigaddset(&set, signal);
  return set;
}

}  // namespace

InterruptCleanup::InterruptCleanup() {
  struct sigaction action = {};
  action.sa_handler = removeAndExit;
  action.sa_mask = heldSignals();
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    ::sigaction(kSignals[i], nullptr, &previousActions[i]);
    if (previousActions[i].sa_handler != SIG_IGN) ::sigaction(kSignals[i], &action, nullptr);
  }
}

InterruptCleanup::~InterruptCleanup() {
  // A signal that arrives during the teardown stays pending and meets the restored action once the
  // hold ends.
  SignalsHeld held;
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    ::sigaction(kSignals[i], &previousActions[i], nullptr);
  }
  interruptFiles.fill(nullptr);
}

SignalsHeld::SignalsHeld() {
  // Two nested holds take the depth 0, 1, 2, 1, 0; only the first and last steps touch the mask,
  // so an inner hold's end unblocks nothing.
  if (holdDepth++ > 0) return;
  sigset_t set = heldSignals();
  ::sigprocmask(SIG_BLOCK, &set, &maskBeforeHold);
}

SignalsHeld::~SignalsHeld() {
  if (--holdDepth == 0) ::sigprocmask(SIG_SETMASK, &maskBeforeHold, nullptr);
}

}  // namespace gagwit
