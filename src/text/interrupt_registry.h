#ifndef GAGWIT_TEXT_INTERRUPT_REGISTRY_H_
#define GAGWIT_TEXT_INTERRUPT_REGISTRY_H_

// For the platform sources of InterruptCleanup only.

#include <array>

namespace gagwit {

// The files an interruption removes, as InterruptCleanup registered them; empty slots are null.
// Changed only while interruptions are held.
extern std::array<const char*, 8> interruptFiles;

}  // namespace gagwit

#endif  // GAGWIT_TEXT_INTERRUPT_REGISTRY_H_
