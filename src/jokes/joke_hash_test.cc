/*
 * Checks through add and finish that the joke hash does not depend on how its bytes are cut into
 * pieces, and that slightly different inputs get different results.
 */
#include "jokes/joke_hash.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

namespace gagwit {
namespace {

// `piece` must be above zero, or the loop never advances.
std::uint64_t hashIn(std::string_view bytes, std::size_t piece) {
  JokeHash hash;
  for (std::size_t at = 0; at < bytes.size(); at += piece) hash.add(bytes.substr(at, piece));
  return hash.finish();
}

TEST(JokeHashTest, TheSameBytesHashAlikeHoweverTheyAreSplit) {
  std::mt19937 generator(19);
  // Lengths around a stripe and a round of stripes, where the sums are scrambled.
  for (std::size_t length : {0, 1, 31, 32, 33, 511, 512, 513, 2000}) {
    std::string bytes(length, 'x');
    for (char& c : bytes) c = static_cast<char>(generator());
    // The 1 keeps the piece above zero at length 0.
    std::uint64_t whole = hashIn(bytes, bytes.size() + 1);
    for (std::size_t piece : {1, 3, 31, 32, 33, 100}) {
      EXPECT_EQ(hashIn(bytes, piece), whole) << "length " << length << ", pieces of " << piece;
    }
  }
}

TEST(JokeHashTest, DifferentBytesHashApart) {
  // Every one-byte change, stripes swapped, and zero bytes added at the end.
  std::string base(600, 'a');
  // 32 is no multiple of 5, so the two stripes swapped below differ.
  for (std::size_t i = 0; i < base.size(); ++i) base[i] = "abc\r\n"[i % 5];
  std::set<std::uint64_t> hashes = {hashIn(base, 1000)};
  for (std::size_t i = 0; i < base.size(); ++i) {
    std::string changed = base;
    changed[i] ^= 0x20;
    EXPECT_TRUE(hashes.insert(hashIn(changed, 1000)).second) << "at " << i;
  }
  std::string swapped = base.substr(32, 32) + base.substr(0, 32) + base.substr(64);
  EXPECT_TRUE(hashes.insert(hashIn(swapped, 1000)).second);
  // The last stripe holds 600 % 32 = 24 bytes and zero padding, so the added zero byte leaves its
  // words unchanged.
  EXPECT_TRUE(hashes.insert(hashIn(base + std::string(1, '\0'), 1000)).second);
  EXPECT_NE(hashIn("", 1), hashIn(std::string(1, '\0'), 1));
}

}  // namespace
}  // namespace gagwit
