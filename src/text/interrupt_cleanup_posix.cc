#include <signal.h>
#include <unistd.h>

#include <array>

#include "text/interrupt_cleanup.h"

namespace gagwit {
namespace {

constexpr std::array<int, 3> kSignals = {SIGINT, SIGTERM, SIGHUP};

// The files the handler removes; only changed while the signals are held.
std::array<const char*, 8> registered{};

// The handlers in place before the cleanup's; the mask before the outermost hold.
struct sigaction previousActions[kSignals.size()];
sigset_t maskBeforeHold;
int holdDepth = 0;

void removeAndExit(int) {
  for (const char* path : registered) {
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
  SignalsHeld held;
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    ::sigaction(kSignals[i], &previousActions[i], nullptr);
  }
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

SignalsHeld::SignalsHeld() {
  if (holdDepth++ > 0) return;
  sigset_t set = heldSignals();
  ::sigprocmask(SIG_BLOCK, &set, &maskBeforeHold);
}

SignalsHeld::~SignalsHeld() {
  if (--holdDepth == 0) ::sigprocmask(SIG_SETMASK, &maskBeforeHold, nullptr);
}

}  // namespace gagwit
