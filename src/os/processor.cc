// Which vector units this processor has, and the limit a measuring build or a test sets.

#include "os/processor.h"

#include <algorithm>

namespace gagwit {
namespace {

// What the program's AVX2 and AVX-512 code takes: the one list of each (their functions carry
// the same features as their target, GAGWIT_AVX2_POPCNT and GAGWIT_AVX512_BYTES).
constexpr X86Feature kAvx2Features[] = {X86Feature::kAvx2, X86Feature::kPopcnt};
constexpr X86Feature kAvx512Features[] = {X86Feature::kAvx2,     X86Feature::kPopcnt,
                                          X86Feature::kAvx512F,  X86Feature::kAvx512Bw,
                                          X86Feature::kAvx512Vl, X86Feature::kAvx512Vbmi};

template <std::size_t kCount>
bool hasAll(const X86Feature (&features)[kCount], bool (*has)(X86Feature)) {
  return std::all_of(features, features + kCount, has);
}

bool found(VectorUnit unit) {
#if defined(__x86_64__) || defined(__i386__)
  return x86Takes(unit, x86Has);
#elif defined(__aarch64__)
  return unit == VectorUnit::kPortable || unit == VectorUnit::kNeon;  // every ARM64 processor
#elif defined(__arm__)
  return unit == VectorUnit::kPortable || (unit == VectorUnit::kNeon && armHasNeon());
#else
  return unit == VectorUnit::kPortable;
#endif
}

std::optional<VectorUnit> limit;

}  // namespace

bool x86Takes(VectorUnit unit, bool (*has)(X86Feature)) {
  switch (unit) {
    case VectorUnit::kPortable:
    case VectorUnit::kSse2:  // every x86-64 processor, and every 32-bit one the build is for
      return true;
    case VectorUnit::kAvx2:
      return hasAll(kAvx2Features, has);
    case VectorUnit::kAvx512:
      return hasAll(kAvx512Features, has);
    case VectorUnit::kNeon:
      return false;
  }
  return false;
}

std::string_view unitName(VectorUnit unit) {
  static constexpr std::string_view kNames[] = {"portable", "sse2", "neon", "avx2", "avx512"};
  return kNames[static_cast<int>(unit)];
}

bool processorHas(VectorUnit unit) {
  static const bool kFound[] = {found(VectorUnit::kPortable), found(VectorUnit::kSse2),
                                found(VectorUnit::kNeon), found(VectorUnit::kAvx2),
                                found(VectorUnit::kAvx512)};
  return kFound[static_cast<int>(unit)];
}

VectorUnit bestUnit(std::span<const VectorUnit> units) {
  VectorUnit best = VectorUnit::kPortable;
  for (VectorUnit unit : units) {
    if (processorHas(unit) && unit > best && (!limit || unit <= *limit)) best = unit;
  }
  return best;
}

void limitVectorUnits(std::optional<VectorUnit> most) { limit = most; }

}  // namespace gagwit
