// Which vector units a processor has, and the limit tests and measuring builds set.

#include "os/processor.h"

#include <gtest/gtest.h>

#include <set>

namespace gagwit {
namespace {

// The features of the processor a case pretends to be.
std::set<X86Feature> pretended;

bool pretendedHas(X86Feature feature) { return pretended.contains(feature); }

// A unit is taken only where every feature its code takes is there: AVX-512 without VBMI (Intel
// Skylake-X) is no AVX-512 unit, whose table lookups would meet an illegal instruction there.
TEST(ProcessorTest, AUnitNeedsEveryFeatureItsCodeTakes) {
  using F = X86Feature;
  const std::set<F> avx2 = {F::kAvx2, F::kPopcnt};
  const std::set<F> skylakeX = {F::kAvx2, F::kPopcnt, F::kAvx512F, F::kAvx512Bw, F::kAvx512Vl};
  std::set<F> iceLake = skylakeX;
  iceLake.insert(F::kAvx512Vbmi);
  struct Case {
    const char* processor;
    std::set<F> features;
    bool avx2;
    bool avx512;
  } cases[] = {
      {"without AVX", {}, false, false},
      {"AVX2 without POPCNT", {F::kAvx2}, false, false},
      {"AVX2", avx2, true, false},
      {"AVX-512 without VBMI", skylakeX, true, false},
      {"AVX-512 with VBMI", iceLake, true, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.processor);
    pretended = test.features;
    EXPECT_TRUE(x86Takes(VectorUnit::kPortable, pretendedHas));
    EXPECT_TRUE(x86Takes(VectorUnit::kSse2, pretendedHas));
    EXPECT_FALSE(x86Takes(VectorUnit::kNeon, pretendedHas));
    EXPECT_EQ(x86Takes(VectorUnit::kAvx2, pretendedHas), test.avx2);
    EXPECT_EQ(x86Takes(VectorUnit::kAvx512, pretendedHas), test.avx512);
  }
}

// A limit to a unit leaves that unit in and every faster one out.
TEST(ProcessorTest, ALimitKeepsTheUnitItNames) {
  for (VectorUnit most : kVectorUnits) {
    if (!processorHas(most)) continue;
    SCOPED_TRACE(unitName(most));
    limitVectorUnits(most);
    EXPECT_EQ(bestUnit(kVectorUnits), most);
  }
  limitVectorUnits(std::nullopt);
  for (VectorUnit unit : kVectorUnits) {
    if (processorHas(unit)) {
      EXPECT_GE(bestUnit(kVectorUnits), unit);
    }
  }
}

}  // namespace
}  // namespace gagwit
