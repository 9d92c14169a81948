#include "jokes/joke_hash.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "jokes/joke_hash_internal.h"
#include "testing/vector_units.h"

namespace gagwit {
namespace {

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
    std::uint64_t whole = hashIn(bytes, bytes.size() + 1);
    for (std::size_t piece : {1, 3, 31, 32, 33, 100}) {
      EXPECT_EQ(hashIn(bytes, piece), whole) << "length " << length << ", pieces of " << piece;
    }
  }
}

class JokeHashUnitTest : public testing::VectorUnitTest {
  std::span<const VectorUnit> familyUnits() const override { return hashUnits(); }
};
GAGWIT_TEST_EVERY_UNIT(JokeHashUnitTest);

TEST_P(JokeHashUnitTest, FinishingWithTheLastBytesIsTakingThemAndFinishing) {
  std::mt19937 generator(29);
  {
    for (std::size_t before : {0, 5, 32}) {
      // Lengths past a round of stripes, where the sums are scrambled.
      for (std::size_t length = 0; length < 600; ++length) {
        std::string first(before, 'f');
        std::string last(length, 'x');
        for (char& c : last) c = static_cast<char>(generator());
        JokeHash taking;
        taking.add(first);
        taking.add(last);
        JokeHash finishing;
        finishing.add(first);
        EXPECT_EQ(finishing.finishWith(last), taking.finish()) << before << " then " << length;
      }
    }
  }
}

// The unit's own code, beside the portable code: the same sums, and the same hash of any bytes.
TEST_P(JokeHashUnitTest, AddsStripesAsThePortableCodeDoes) {
  using AddStripes = std::size_t (*)(std::uint64_t*, const char*, std::size_t, std::size_t);
  AddStripes add = addStripesPortable;
#if defined(__SSE2__)
  if (unit() == VectorUnit::kSse2) add = addStripesSse2;
#endif
#if defined(GAGWIT_HASH_X86)
  if (unit() == VectorUnit::kAvx2) add = addStripesAvx2;
  if (unit() == VectorUnit::kAvx512) add = addStripesAvx512;
#endif
  std::mt19937_64 generator(31);
  for (int round = 0; round < 2000; ++round) {
    std::vector<std::uint64_t> words(4 * (generator() % 45));
    for (std::uint64_t& word : words) word = generator();
    std::uint64_t start[4] = {generator(), generator(), generator(), generator()};
    std::size_t stripe = generator() % JokeHash::kStripesPerRound;
    const char* bytes = reinterpret_cast<const char*>(words.data());
    std::uint64_t expected[4] = {start[0], start[1], start[2], start[3]};
    std::size_t next = addStripesPortable(expected, bytes, words.size() / 4, stripe);
    std::uint64_t sums[4] = {start[0], start[1], start[2], start[3]};
    ASSERT_EQ(add(sums, bytes, words.size() / 4, stripe), next) << "round " << round;
    for (int lane = 0; lane < 4; ++lane) ASSERT_EQ(sums[lane], expected[lane]) << "round " << round;
  }
  // Whole hashes, in pieces of any size and finished with any last piece, as the portable code
  // makes them.
  for (int round = 0; round < 300; ++round) {
    std::string bytes(generator() % 1500, 'x');
    for (char& c : bytes) c = static_cast<char>(generator());
    std::size_t cut = bytes.empty() ? 0 : generator() % bytes.size();
    auto hashOf = [&] {
      JokeHash hash;
      hash.add(std::string_view(bytes).substr(0, cut));
      return hash.finishWith(std::string_view(bytes).substr(cut));
    };
    std::uint64_t got = hashOf();
    limitVectorUnits(VectorUnit::kPortable);
    std::uint64_t portable = hashOf();
    limitVectorUnits(unit());
    ASSERT_EQ(got, portable) << "round " << round << ", " << bytes.size() << " bytes cut at "
                             << cut;
  }
}

TEST(JokeHashTest, DifferentBytesHashApart) {
  // Every one-byte change, stripes swapped, and zero bytes added at the end.
  std::string base(600, 'a');
  for (std::size_t i = 0; i < base.size(); ++i) base[i] = "abc\r\n"[i % 5];
  std::set<std::uint64_t> hashes = {hashIn(base, 1000)};
  for (std::size_t i = 0; i < base.size(); ++i) {
    std::string changed = base;
    changed[i] ^= 0x20;
    EXPECT_TRUE(hashes.insert(hashIn(changed, 1000)).second) << "at " << i;
  }
  std::string swapped = base.substr(32, 32) + base.substr(0, 32) + base.substr(64);
  EXPECT_TRUE(hashes.insert(hashIn(swapped, 1000)).second);
  EXPECT_TRUE(hashes.insert(hashIn(base + std::string(1, '\0'), 1000)).second);
  EXPECT_NE(hashIn("", 1), hashIn(std::string(1, '\0'), 1));
}

}  // namespace
}  // namespace gagwit
