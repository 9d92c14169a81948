/*
 * Keeps the list of files to remove in file-scope variables, because the handler is a plain
 * function that receives only the interruption. InterruptCleanup installs the handler and fills
 * the list, and InterruptionsHeld keeps the handler out while the list changes.
 */
#include "display/interrupt_cleanup.h"

#include <algorithm>
#include <array>

namespace gagwit {
namespace {

// The system and the files an interruption removes; empty slots are null. Changed only while
// interruptions are held.
System* cleanupSystem = nullptr;
std::array<const char*, 8> registeredFiles{};
// Holds nest: commit() holds at depth 1, release() within it goes to 2 and back to 1, and only the
// return to 0 lets interruptions through.
int holdDepth = 0;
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

InterruptCleanup::InterruptCleanup(System& system) : system_(system) {
  InterruptionsHeld held(system_);
  cleanupSystem = &system_;
  system_.handleInterruptions(removeAndEnd);
}

InterruptCleanup::~InterruptCleanup() {
  InterruptionsHeld held(system_);
  // The handler goes first, and all under the hold, so it cannot run with cleanupSystem already
  // null.
  system_.handleInterruptions(nullptr);
  registeredFiles.fill(nullptr);
  cleanupSystem = nullptr;
}

void InterruptCleanup::add(const std::string& name) {
  for (const char*& slot : registeredFiles) {
    if (slot == nullptr) {
      slot = name.c_str();
      return;
    }
  }
}

void InterruptCleanup::release(const std::string& name) {
  InterruptionsHeld held(system_);
  for (const char*& slot : registeredFiles) {
    // Compares addresses, not text: pass the same string object that was added.
    if (slot == name.c_str()) slot = nullptr;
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
