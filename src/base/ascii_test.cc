#include "base/ascii.h"

#include <gtest/gtest.h>

namespace gagwit {
namespace {

TEST(AsciiTest, OnlyTheLettersAToZFold) {
  EXPECT_EQ(upperCaseAscii("a-z \xe4 Az{}`@"), "A-Z \xe4 AZ{}`@");
  EXPECT_TRUE(equalIgnoringAsciiCase("Jokes.Dat", "JOKES.DAT"));
  EXPECT_FALSE(equalIgnoringAsciiCase("\xe4.dat", "\xc4.DAT"));  // not a letter a to z
  EXPECT_FALSE(equalIgnoringAsciiCase("a[", "A{"));
  EXPECT_FALSE(equalIgnoringAsciiCase("joke", "jokes"));
}

}  // namespace
}  // namespace gagwit
