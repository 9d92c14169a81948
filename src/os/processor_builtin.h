#ifndef GAGWIT_OS_PROCESSOR_BUILTIN_H_
#define GAGWIT_OS_PROCESSOR_BUILTIN_H_

// For the sources of src/os only: the x86 features as the compiler's run-time support found them
// when the program started, where the C library does not say.

#include "os/processor.h"

namespace gagwit {

#if defined(__x86_64__) || defined(__i386__)
inline bool builtinHas(X86Feature feature) {
  switch (feature) {
    case X86Feature::kPopcnt:
      return __builtin_cpu_supports("popcnt");
    case X86Feature::kAvx2:
      return __builtin_cpu_supports("avx2");
    case X86Feature::kAvx512F:
      return __builtin_cpu_supports("avx512f");
    case X86Feature::kAvx512Bw:
      return __builtin_cpu_supports("avx512bw");
    case X86Feature::kAvx512Vl:
      return __builtin_cpu_supports("avx512vl");
    case X86Feature::kAvx512Vbmi:
      return __builtin_cpu_supports("avx512vbmi");
  }
  return false;
}
#endif

}  // namespace gagwit

#endif  // GAGWIT_OS_PROCESSOR_BUILTIN_H_
