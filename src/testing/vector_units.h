#ifndef GAGWIT_TESTING_VECTOR_UNITS_H_
#define GAGWIT_TESTING_VECTOR_UNITS_H_

// For tests of a family of vector code: one test per unit, each skipped, saying why, where it
// cannot run here.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <span>
#include <string>

#include "os/processor.h"

namespace gagwit::testing {

// Why `unit` cannot be tried here for a family whose units in this build are `units`, or "" when
// it can.
inline std::string unitMissing(VectorUnit unit, std::span<const VectorUnit> units) {
  std::string name(unitName(unit));
  if (std::find(units.begin(), units.end(), unit) == units.end()) {
    return "this build has no " + name + " code of this kind";
  }
  if (!processorHas(unit)) return "this processor has no " + name;
  return "";
}

// A test of one family, value-parameterised over every unit: a unit the family lacks in this
// build, or the processor lacks, is skipped with the reason; for the others bestUnit is limited
// to the unit for the test's time, so that the family's code of that unit runs.
class VectorUnitTest : public ::testing::TestWithParam<VectorUnit> {
 protected:
  // The family's units in this build.
  virtual std::span<const VectorUnit> familyUnits() const = 0;

  void SetUp() override {
    std::string missing = unitMissing(GetParam(), familyUnits());
    if (!missing.empty()) GTEST_SKIP() << missing;
    limitVectorUnits(GetParam());
  }
  void TearDown() override { limitVectorUnits(std::nullopt); }

  VectorUnit unit() const { return GetParam(); }
};

// Names a test of a unit by the unit.
inline std::string unitNamed(const ::testing::TestParamInfo<VectorUnit>& info) {
  return std::string(unitName(info.param));
}

}  // namespace gagwit::testing

// Makes one test of every unit for each test of `suite`, a VectorUnitTest.
#define GAGWIT_TEST_EVERY_UNIT(suite)                                                 \
  INSTANTIATE_TEST_SUITE_P(Units, suite, ::testing::ValuesIn(::gagwit::kVectorUnits), \
                           ::gagwit::testing::unitNamed)

#endif  // GAGWIT_TESTING_VECTOR_UNITS_H_
