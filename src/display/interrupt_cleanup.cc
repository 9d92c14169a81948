#include "display/interrupt_cleanup.h"

#include <algorithm>
#include <array>
#include <atomic>

namespace gagwit {
namespace {

// The system and the files an interruption removes; empty slots are null. A slot is set and
// cleared in one step, which a handler sees whole.
System* cleanupSystem = nullptr;
std::array<std::atomic<const char*>, 8> registeredFiles{};
static_assert(std::atomic<const char*>::is_always_lock_free);
int holdDepth = 0;
int liveCleanups = 0;
char farewell[InterruptCleanup::kMostFarewell];
std::size_t farewellSize = 0;

void removeAndEnd(int interruption) {
  for (const char* name : registeredFiles) {
    if (name != nullptr) cleanupSystem->removeAfterInterruption(name);
  }
  std::size_t written = 0;
  if (farewellSize > 0) cleanupSystem->writeConsole(1, farewell, farewellSize, written);
  cleanupSystem->endAfterInterruption(interruption);
}

}  // namespace

// The system is set before the handler can run, and the handler is gone before the files are
// forgotten: an interruption in between finds everything it needs. Those that live at once share
// the handler, which the last to go takes away.
InterruptCleanup::InterruptCleanup(System& system) : system_(system) {
  if (liveCleanups++ > 0) return;
  cleanupSystem = &system_;
  system_.handleInterruptions(removeAndEnd);
}

InterruptCleanup::~InterruptCleanup() {
  if (--liveCleanups > 0) return;
  system_.handleInterruptions(nullptr);
  for (auto& slot : registeredFiles) slot = nullptr;
  cleanupSystem = nullptr;
}

void InterruptCleanup::add(const std::string& name) {
  for (auto& slot : registeredFiles) {
    const char* empty = nullptr;
    if (slot.compare_exchange_strong(empty, name.c_str())) return;
  }
}

void InterruptCleanup::release(const std::string& name) {
  for (auto& slot : registeredFiles) {
    const char* registered = name.c_str();
    slot.compare_exchange_strong(registered, nullptr);
  }
}

void InterruptCleanup::setFarewell(std::string_view bytes) {
  farewellSize = std::min(bytes.size(), kMostFarewell);
  std::copy_n(bytes.data(), farewellSize, farewell);
}

InterruptionsHeld::InterruptionsHeld(System& system) : system_(system) {
  if (holdDepth++ == 0) system_.holdInterruptions();
}

InterruptionsHeld::~InterruptionsHeld() {
  if (--holdDepth == 0) system_.releaseInterruptions();
}

}  // namespace gagwit
