/*
 * Catches the signals in kInterruptions, holds them back on request and ends the process by them.
 * The actions and the mask that were there before are kept in process-wide variables, so
 * handleInterruptions(nullptr) and releaseInterruptions can put them back. An installed handler
 * may call removeAfterInterruption and finishes with endAfterInterruption.
 */
#include <signal.h>
#include <unistd.h>

#include <array>

#include "os/real_system.h"

namespace gagwit {
namespace {

constexpr std::array<int, 3> kInterruptions = {SIGINT, SIGTERM, SIGHUP};

// The actions in place before handleInterruptions; the mask before holdInterruptions.
struct sigaction previousActions[kInterruptions.size()];
bool handling = false;
sigset_t maskBeforeHold;

sigset_t interruptionSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kInterruptions) sigaddset(&set, signal);
  return set;
}

}  // namespace

void RealSystem::handleInterruptions(InterruptHandler handler) {
  if (handler == nullptr) {
    for (std::size_t i = 0; handling && i < kInterruptions.size(); ++i) {
      ::sigaction(kInterruptions[i], &previousActions[i], nullptr);
    }
    handling = false;
    return;
  }
  struct sigaction action = {};
  action.sa_handler = handler;
  // While the handler runs for one of these signals the others stay blocked, so it cannot be
  // entered twice.
  action.sa_mask = interruptionSet();
  for (std::size_t i = 0; i < kInterruptions.size(); ++i) {
    struct sigaction current;
    ::sigaction(kInterruptions[i], nullptr, &current);
    // Saved only when no handler is in place; a second handler would otherwise store the first as
    // the action to restore.
    if (!handling) previousActions[i] = current;
    if (current.sa_handler != SIG_IGN) ::sigaction(kInterruptions[i], &action, nullptr);
  }
  handling = true;
}

void RealSystem::holdInterruptions() {
  sigset_t set = interruptionSet();
  ::sigprocmask(SIG_BLOCK, &set, &maskBeforeHold);
}

void RealSystem::releaseInterruptions() { ::sigprocmask(SIG_SETMASK, &maskBeforeHold, nullptr); }

void RealSystem::removeAfterInterruption(const char* name) { ::unlink(name); }

void RealSystem::endAfterInterruption(int interruption) {
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  ::sigaction(interruption, &action, nullptr);
  // A signal is blocked while its own handler runs; without this, raise would leave it pending.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, interruption);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(interruption);
  ::_exit(128 + interruption);  // not reached: the signal's default action ends the process
}

}  // namespace gagwit
