#include "os/real_system.h"

#include <cstdlib>

namespace gagwit {

// The C library's environment, the same on every system.
std::optional<std::string> RealSystem::environment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

System& realSystem() {
  static RealSystem system;
  return system;
}

}  // namespace gagwit
