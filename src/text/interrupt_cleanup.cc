/*
 * Keeps the registered paths as bare pointers in fixed slots, which a signal handler can walk
 * without allocating.
 */
#include "text/interrupt_cleanup.h"

#include "text/interrupt_registry.h"

namespace gagwit {

std::array<const char*, 8> interruptFiles{};

void InterruptCleanup::add(const std::string& path) {
  for (const char*& slot : interruptFiles) {
    if (slot == nullptr) {
      slot = path.c_str();
      return;
    }
  }
}

void InterruptCleanup::release(const std::string& path) {
  SignalsHeld held;
  for (const char*& slot : interruptFiles) {
    // Compares addresses, not text, so release needs the very string object that add was given.
    if (slot == path.c_str()) slot = nullptr;
  }
}

}  // namespace gagwit
