/*
 * Checks the rotation from the order upwards: JokeOrder gives a bijection with an evenly spread
 * first joke, formatRotation and parseRotation undo each other, and nextInRotation begins a new
 * cycle when its rules call for one. The keys are fixed instead of coming from the system's random
 * source, so a run repeats exactly. Where a state has to parse, its last joke is worked out first
 * with JokeOrder.
 */
#include "jokes/rotation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace gagwit {
namespace {

// The product wraps modulo 2^64, which is well defined for unsigned numbers. Different n give
// different keys, since ~n alone already differs.
RotationKey keyNumber(std::uint64_t n) { return {n * 0x9e3779b97f4a7c15 + 1, ~n}; }

TEST(RotationTest, EveryOrderIsABijectionOfTheJokes) {
  // 206 jokes sit in a network of 256 values. (1 << 20) + 3 is just above 4^10, so its network has
  // 4^11 = 4194304 values, about three in four of them no joke, which makes for long walks.
  struct Case {
    std::uint64_t count;
    int keys;
  } cases[] = {{1, 50}, {2, 50}, {3, 50}, {7, 50}, {206, 50}, {15221, 20}, {(1 << 20) + 3, 2}};
  for (const Case& test : cases) {
    for (int k = 0; k < test.keys; ++k) {
      SCOPED_TRACE(std::to_string(test.count) + " jokes, key " + std::to_string(k));
      JokeOrder order(test.count, keyNumber(static_cast<std::uint64_t>(k)));
      std::vector<bool> seen(test.count + 1);
      for (std::uint64_t position = 1; position <= test.count; ++position) {
        std::uint64_t joke = order.jokeAt(position);
        // The range checks leave the test before `seen` could be indexed past its end. With as
        // many positions as jokes, no joke twice also means no joke missed.
        ASSERT_GE(joke, 1u);
        ASSERT_LE(joke, test.count);
        ASSERT_FALSE(seen[joke]) << "joke " << joke << " twice";
        seen[joke] = true;
      }
    }
  }
}

TEST(RotationTest, HugeCollectionsStayInRange) {
  // 2^40 is itself a power of four; the other two counts need 4^32 = 2^64, one more than 64 bits
  // can hold. There are too many positions to try in full, so the ends and the middle are sampled.
  for (std::uint64_t count :
       {std::uint64_t{1} << 40, (std::uint64_t{1} << 62) + 5, ~std::uint64_t{0}}) {
    JokeOrder order(count, keyNumber(3));
    for (std::uint64_t position : {std::uint64_t{1}, count / 2, count}) {
      std::uint64_t joke = order.jokeAt(position);
      EXPECT_GE(joke, 1u);
      EXPECT_LE(joke, count);
    }
  }
}

// The first joke of a cycle, over a fixed set of keys, falls on each joke about as often: a
// chi-squared test that cannot fail by chance, since the keys are the same every time.
TEST(RotationTest, TheFirstJokeOfACycleIsSpreadEvenly) {
  constexpr std::uint64_t kJokes = 10;
  constexpr int kKeys = 20000;
  std::vector<int> firsts(kJokes + 1);
  for (int k = 0; k < kKeys; ++k)
    ++firsts[JokeOrder(kJokes, keyNumber(static_cast<std::uint64_t>(k))).jokeAt(1)];
  // 2000 for each joke. One that came first 2100 times would add 100^2 / 2000 = 5 to the sum.
  double expected = static_cast<double>(kKeys) / kJokes;
  double chiSquared = 0;
  for (std::uint64_t joke = 1; joke <= kJokes; ++joke)
    chiSquared += std::pow(firsts[joke] - expected, 2) / expected;
  EXPECT_LT(chiSquared, 27.88);  // 9 degrees of freedom, p = 0.001
}

TEST(RotationTest, AStateIsOneLine) {
  RotationState state{206, 37, {0x0123456789abcdef, 0xfedcba9876543210}, 0};
  // parseRotation checks the last joke against the key, so it must be the one that the order gives
  // at position 37.
  state.last = JokeOrder(206, state.key).jokeAt(37);
  std::string text = formatRotation(state);
  EXPECT_EQ(text,
            "gagwit-rotation 1 jokes=206 shown=37 key=0123456789abcdeffedcba9876543210 last=" +
                std::to_string(state.last) + "\n");
  RotationState read;
  EXPECT_EQ(parseRotation(text, read), RotationText::kState);
  EXPECT_EQ(read, state);
}

TEST(RotationTest, WhatIsNoState) {
  RotationState good{5, 2, keyNumber(1), 0};
  good.last = JokeOrder(5, good.key).jokeAt(2);
  std::string line = formatRotation(good);
  std::string key = line.substr(line.find("key=") + 4, 32);
  // Replaces the first `from` in a copy of the good line. `from` has to occur there, or find gives
  // npos and replace throws.
  auto with = [&](std::string_view from, std::string_view to) {
    std::string text = line;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  // Putting a 9 before the last joke turns 3, say, into 93, beyond the 5 jokes. The count that
  // does not fit is above 2^64 - 1. For a newer format the version number decides, whatever
  // follows it.
  struct Case {
    const char* comment;
    std::string text;
    RotationText expected;
  } cases[] = {
      {"empty", "", RotationText::kDamaged},
      {"cut short", line.substr(0, line.size() - 5), RotationText::kDamaged},
      {"no line end", line.substr(0, line.size() - 1), RotationText::kDamaged},
      {"CR LF", with("\n", "\r\n"), RotationText::kDamaged},
      {"two lines", line + line, RotationText::kDamaged},
      {"garbage", "hello\n", RotationText::kDamaged},
      {"a count that does not fit", with("jokes=5", "jokes=99999999999999999999"),
       RotationText::kDamaged},
      {"a sign", with("shown=2", "shown=-2"), RotationText::kDamaged},
      {"a leading zero", with("shown=2", "shown=02"), RotationText::kDamaged},
      {"more shown than jokes", with("shown=2", "shown=6"), RotationText::kDamaged},
      {"none shown", with("shown=2", "shown=0"), RotationText::kDamaged},
      {"a last joke the key does not give", with("last=", "last=9"), RotationText::kDamaged},
      {"a short key", with(key, key.substr(1)), RotationText::kDamaged},
      {"an upper-case key", with(key, std::string(32, 'A')), RotationText::kDamaged},
      {"a format of 0", with("rotation 1", "rotation 0"), RotationText::kDamaged},
      {"a newer format", with("rotation 1", "rotation 2"), RotationText::kNewer},
      {"a newer format with other fields", "gagwit-rotation 17 whatever\n", RotationText::kNewer},
      {"the state itself", line, RotationText::kState},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.comment);
    RotationState state;
    EXPECT_EQ(parseRotation(test.text, state), test.expected);
  }
}

// Draws the keys 0, 1, 2, ... in turn.
struct KeyCounter {
  std::uint64_t next = 0;
  RotationKey operator()() { return keyNumber(next++); }
};

TEST(RotationTest, EveryJokeOnceThenANewCycleThatDoesNotStartWithTheLast) {
  for (std::uint64_t jokes : {1u, 2u, 3u, 5u, 12u}) {
    SCOPED_TRACE(jokes);
    KeyCounter keys;
    RotationState state;
    bool fresh = false;
    std::uint64_t last = 0;
    for (int cycle = 0; cycle < 40; ++cycle) {
      std::vector<bool> seen(jokes + 1);
      for (std::uint64_t i = 0; i < jokes; ++i) {
        std::uint64_t joke = nextInRotation(state, fresh, jokes, keys);
        fresh = true;
        ASSERT_FALSE(seen[joke]);
        seen[joke] = true;
        // A collection of one has to repeat its joke, so the rule starts at two. In the first
        // cycle `last` is 0, which is no joke's number.
        if (i == 0 && jokes >= 2) {
          ASSERT_NE(joke, last) << "cycle " << cycle;
        }
        last = joke;
      }
    }
  }
}

TEST(RotationTest, ACycleGoesOnOverTheJokesItBeganWith) {
  KeyCounter keys;
  RotationState state;
  // This joke and the four of the loop complete the cycle of 5, so the call after the loop is the
  // first to take in all 8.
  nextInRotation(state, false, 5, keys);
  RotationState begun = state;
  // Jokes added at the end wait for the next cycle.
  for (int i = 0; i < 4; ++i) EXPECT_LE(nextInRotation(state, true, 8, keys), 5u);
  EXPECT_EQ(state.key, begun.key);
  EXPECT_EQ(state.shown, 5u);
  nextInRotation(state, true, 8, keys);
  EXPECT_EQ(state.jokes, 8u);
  EXPECT_EQ(state.shown, 1u);
  // Fewer jokes than the cycle began with: a new cycle over them.
  nextInRotation(state, true, 3, keys);
  // Seven jokes of the cycle over 8 were still to come; it is given up all the same.
  EXPECT_EQ(state.jokes, 3u);
  EXPECT_EQ(state.shown, 1u);
}

// One key means one order, so each new cycle would open with the same joke. When that joke is also
// the last one shown, all 64 draws (kMostKeyDraws) are refused and 0 ends the search.
TEST(RotationTest, ASourceThatGivesOneKeyAgainAndAgainGivesNoJoke) {
  auto sameKey = [] { return RotationKey{}; };
  RotationState state;
  std::uint64_t first = nextInRotation(state, false, 2, sameKey);
  // A complete cycle whose last joke is the one key's first.
  state = {2, 2, RotationKey{1, 1}, first};
  EXPECT_EQ(nextInRotation(state, true, 2, sameKey), 0u);
}

}  // namespace
}  // namespace gagwit
