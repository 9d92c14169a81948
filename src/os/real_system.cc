#include "os/real_system.h"

namespace gagwit {

System& realSystem() {
  static RealSystem system;
  return system;
}

}  // namespace gagwit
