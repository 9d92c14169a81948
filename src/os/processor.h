#ifndef GAGWIT_OS_PROCESSOR_H_
#define GAGWIT_OS_PROCESSOR_H_

// What the processor the program runs on can do, where the build cannot know it, and which of the
// ways of looking at bytes each family of vector code takes on it.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "base/vector_build.h"

namespace gagwit {

// The ways vector code can look at bytes, slowest first: the portable code, and the vector
// instructions of a kind of processor.
enum class VectorUnit { kPortable, kSse2, kNeon, kAvx2, kAvx512 };

// The unit of the instructions every processor of the build's kind has (see base/vector_build.h),
// which base/byte_chunk.h takes: SSE2 on x86, NEON on ARM64, the portable code elsewhere.
#if defined(GAGWIT_BUILD_SSE2)
inline constexpr VectorUnit kBaselineUnit = VectorUnit::kSse2;
#elif defined(GAGWIT_BUILD_BASELINE)
inline constexpr VectorUnit kBaselineUnit = VectorUnit::kNeon;
#else
inline constexpr VectorUnit kBaselineUnit = VectorUnit::kPortable;
#endif

// Every unit, slowest first.
inline constexpr VectorUnit kVectorUnits[] = {VectorUnit::kPortable, VectorUnit::kSse2,
                                              VectorUnit::kNeon, VectorUnit::kAvx2,
                                              VectorUnit::kAvx512};

// The unit's name, as measuring builds and test names take it: "portable", "sse2", "avx2", ...
std::string_view unitName(VectorUnit unit);

// Whether this processor has the instructions of `unit`: every feature that the program's code of
// that unit takes, with registers that the system saves. Found once; the portable unit is always
// there.
bool processorHas(VectorUnit unit);

// The fastest of `units`, those a family of vector code has in this build, that the processor has
// and no limit leaves out; the portable unit where none is.
VectorUnit bestUnit(std::span<const VectorUnit> units);

// From now on bestUnit takes no unit faster than `most` (none: no limit), as on a processor
// without the faster ones: for measuring builds that compare units, and for tests.
void limitVectorUnits(std::optional<VectorUnit> most);

// A family of vector code's table of its units in this build, slowest first (the portable unit
// first), each with the family's code for it: `Code` is a function pointer.
template <class Code>
struct UnitCode {
  VectorUnit unit;
  Code code;
};

// The units of `table`, for the family's xxxUnits().
template <class Code, std::size_t kCount>
constexpr std::array<VectorUnit, kCount> unitsOf(const UnitCode<Code> (&table)[kCount]) {
  std::array<VectorUnit, kCount> units{};
  for (std::size_t i = 0; i < kCount; ++i) units[i] = table[i].unit;
  return units;
}

// The code of `unit` in `table`; the portable unit's where the table has none of it.
template <class Code, std::size_t kCount>
Code codeOf(const UnitCode<Code> (&table)[kCount], VectorUnit unit) {
  for (const UnitCode<Code>& entry : table) {
    if (entry.unit == unit) return entry.code;
  }
  return table[0].code;
}

// The x86 features a unit takes, as the system reports them.
enum class X86Feature { kPopcnt, kAvx2, kAvx512F, kAvx512Bw, kAvx512Vl, kAvx512Vbmi };

// Whether the processor has `feature` and the system saves its registers, as the C library found
// it when the program started, where it can tell (asking the processor itself is slow in a
// virtual machine). False on any other processor.
bool x86Has(X86Feature feature);

// Whether a 32-bit ARM processor has NEON, as the system says; false on any other processor.
bool armHasNeon();

// Whether an x86 processor whose features `has` tells has every feature that the program's code
// of `unit` takes (SSE2 on every one; none of ARM's units).
bool x86Takes(VectorUnit unit, bool (*has)(X86Feature));

}  // namespace gagwit

#endif  // GAGWIT_OS_PROCESSOR_H_
