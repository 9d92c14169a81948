#include "check/warning_names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace gagwit {
namespace {

// Every kind of warning has a name of its own, which names it back, and a meaning.
TEST(WarningNamesTest, EveryKindHasANameOfItsOwn) {
  std::set<std::string_view> names;
  auto last = static_cast<int>(WarningKind::kRotationDamaged);
  for (int value = 0; value <= last; ++value) {
    auto kind = static_cast<WarningKind>(value);
    std::string_view name = warningName(kind);
    SCOPED_TRACE(value);
    EXPECT_FALSE(name.empty());
    EXPECT_TRUE(names.insert(name).second) << name;
    EXPECT_EQ(warningNamed(name), kind);
  }
  EXPECT_EQ(warningNames().size(), names.size());
  for (const WarningName& name : warningNames()) EXPECT_FALSE(name.meaning.empty()) << name.name;
  EXPECT_EQ(warningNamed("Repeated-Joke"), std::nullopt);
}

}  // namespace
}  // namespace gagwit
