#include "text/interrupt_cleanup.h"

#include <unistd.h>

#include <array>

namespace gagwit {
namespace {

constexpr std::array<int, 3> kSignals = {SIGINT, SIGTERM, SIGHUP};

// The files the handler removes; only changed while the signals are held.
std::array<const char*, 8> registered{};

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
    ::sigaction(kSignals[i], nullptr, &previous_[i]);
    if (previous_[i].sa_handler != SIG_IGN) ::sigaction(kSignals[i], &action, nullptr);
  }
}

InterruptCleanup::~InterruptCleanup() {
  SignalsHeld held;
  for (std::size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &previous_[i], nullptr);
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
  sigset_t set = heldSignals();
  ::sigprocmask(SIG_BLOCK, &set, &previous_);
}

SignalsHeld::~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace gagwit
