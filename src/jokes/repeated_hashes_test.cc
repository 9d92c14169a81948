#include "jokes/repeated_hashes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

namespace gagwit {
namespace {

// What copiedJokes should find: each joke, in order, whose hash an earlier one had.
CopiedJokes copiedInOrder(const std::vector<std::uint64_t>& hashes, std::size_t kept) {
  CopiedJokes copied;
  std::set<std::uint64_t> seen;
  for (std::size_t i = 0; i < hashes.size(); ++i) {
    if (seen.insert(hashes[i]).second) continue;
    ++copied.count;
    if (copied.first.size() < kept) copied.first.push_back(i + 1);
  }
  return copied;
}

TEST(RepeatedHashesTest, FindsEachJokeWhoseHashAnEarlierOneHad) {
  struct Case {
    const char* name;
    std::size_t count;
    std::uint64_t fixedBits;  // bits every hash of the case has cleared, to crowd them together
    int copiesInTen;          // how many hashes in ten copy an earlier one
  };
  const Case cases[] = {
      {"none", 0, 0, 0},
      {"one", 1, 0, 0},
      {"spread, no copies", 50'000, 0, 0},
      {"spread, many copies", 50'000, 0, 3},
      {"alike in their low bits", 20'000, 0x0000'ffff'ffff'ff00, 2},
      {"all of one group", 20'000, 0xff00'0000'0000'0000, 2},
      // More than a set takes at once: the group is sorted instead.
      {"a group too large for its set", 150'000, 0xff00'0000'0000'0000, 2},
      {"nearly all copies of a few", 150'000, 0xffff'ffff'ffff'fff0, 0},
      // Enough for threads of their own.
      {"spread over threads, many copies", 400'000, 0, 3},
  };
  for (const Case& c : cases) {
    std::mt19937_64 generator(c.count);
    std::vector<std::uint64_t> hashes;
    for (std::size_t i = 0; i < c.count; ++i) {
      bool copy = !hashes.empty() && static_cast<int>(generator() % 10) < c.copiesInTen;
      hashes.push_back(copy ? hashes[generator() % hashes.size()] : generator() & ~c.fixedBits);
    }
    // Twice each the hashes that the empty slots of two groups hold, and one thrice.
    for (std::uint64_t hash : {std::uint64_t{0}, std::uint64_t{0xff} << 56, std::uint64_t{1}}) {
      for (int copies = hash == 1 ? 3 : 2; copies > 0; --copies) {
        auto place = static_cast<std::ptrdiff_t>(generator() % (hashes.size() + 1));
        hashes.insert(hashes.begin() + place, hash);
      }
    }
    for (std::size_t kept : {0, 5, 100}) {
      CopiedJokes copied = copiedJokes(hashes, kept);
      CopiedJokes expected = copiedInOrder(hashes, kept);
      EXPECT_EQ(copied.count, expected.count) << c.name << ", " << kept;
      EXPECT_EQ(copied.first, expected.first) << c.name << ", " << kept;
    }
    // In pieces of any size, some empty, as surveys of parts keep them, on threads at once.
    std::vector<std::vector<std::uint64_t>> pieces(1);
    for (std::uint64_t hash : hashes) {
      if (generator() % 20'000 == 0) pieces.emplace_back();
      pieces.back().push_back(hash);
    }
    pieces.emplace_back();
    CopiedJokes expected = copiedInOrder(hashes, 5);
    for (unsigned threads : {1, 3}) {
      CopiedJokes copied = copiedJokes(pieces, 5, threads);
      EXPECT_EQ(copied.count, expected.count) << c.name << ", " << threads << " threads";
      EXPECT_EQ(copied.first, expected.first) << c.name << ", " << threads << " threads";
    }
  }
}

}  // namespace
}  // namespace gagwit
