#include "jokes/repeated_hashes.h"

#include <algorithm>
#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

namespace gagwit {
namespace {

// The groups, by a hash's top 8 bits: a full table of jokes gives each about 8,192 hashes, whose
// set below (16,384 slots, 128 KiB) stays in the processor's second-level cache.
constexpr unsigned kGroupBits = 8;
constexpr std::size_t kGroups = std::size_t{1} << kGroupBits;
// Larger groups than this, which only many copies of a few jokes make, are sorted instead.
constexpr std::size_t kLargestSetGroup = std::size_t{1} << 16;

std::size_t groupOf(std::uint64_t hash) {
  return static_cast<std::size_t>(hash >> (64 - kGroupBits));
}

// The hashes of one group seen so far, in a table of open addressing at most half full. Its empty
// slots hold a hash of another group, which no hash looked up in it equals.
class HashSet {
 public:
  // Empties the set for `size` hashes of group `group`.
  void clear(std::size_t group, std::size_t size) {
    std::size_t slots = 16;
    while (slots < 2 * size) slots *= 2;
    empty_ = static_cast<std::uint64_t>(group ^ (kGroups - 1)) << (64 - kGroupBits);
    slots_.assign(slots, empty_);
    mask_ = slots - 1;
  }

  // Adds `hash`; says whether it was there already.
  bool addWasThere(std::uint64_t hash) {
    // The slot to look from, from all of the hash's bits.
    std::size_t slot = static_cast<std::size_t>((hash * 0x9e3779b97f4a7c15) >> 32) & mask_;
    while (slots_[slot] != empty_) {
      if (slots_[slot] == hash) return true;
      slot = (slot + 1) & mask_;
    }
    slots_[slot] = hash;
    return false;
  }

 private:
  std::vector<std::uint64_t> slots_;
  std::uint64_t empty_ = 0;
  std::size_t mask_ = 0;
};

// The copies found so far: their count, and the `kept` smallest joke numbers among them.
class Copies {
 public:
  explicit Copies(std::size_t kept) : kept_(kept) {}

  void add(std::uint64_t joke) {
    ++found_.count;
    if (kept_ == 0) return;
    std::vector<std::uint64_t>& first = found_.first;
    if (first.size() == kept_ && joke > first.back()) return;
    first.insert(std::upper_bound(first.begin(), first.end(), joke), joke);
    if (first.size() > kept_) first.pop_back();
  }

  // Takes what `other` found as well.
  void join(Copies& other) {
    std::uint64_t count = found_.count + other.found_.count;
    for (std::uint64_t joke : other.found_.first) add(joke);
    found_.count = count;
  }

  CopiedJokes done() { return std::move(found_); }

 private:
  std::size_t kept_;
  CopiedJokes found_;
};

// Adds the copies of one group, its hashes and their jokes' numbers in joke order, to `copies`.
void addCopies(const std::uint64_t* hashes, const std::uint32_t* jokes, std::size_t size,
               std::size_t group, HashSet& set, Copies& copies) {
  if (size <= kLargestSetGroup) {
    set.clear(group, size);
    for (std::size_t i = 0; i < size; ++i) {
      if (set.addWasThere(hashes[i])) copies.add(std::uint64_t{jokes[i]} + 1);
    }
    return;
  }
  // Sorted by hash, then by joke: each joke after the first of its hash is a copy.
  std::vector<std::pair<std::uint64_t, std::uint32_t>> sorted(size);
  for (std::size_t i = 0; i < size; ++i) sorted[i] = {hashes[i], jokes[i]};
  std::sort(sorted.begin(), sorted.end());
  for (std::size_t i = 1; i < size; ++i) {
    if (sorted[i].first == sorted[i - 1].first) copies.add(std::uint64_t{sorted[i].second} + 1);
  }
}

// Runs `work` for each of `count` pieces at once, one thread each but the first, which runs
// here; the first failure (bad_alloc) is thrown once all have ended.
void inParallel(unsigned count, const std::function<void(unsigned)>& work) {
  std::vector<std::exception_ptr> failures(count);
  std::vector<std::thread> threads;
  for (unsigned piece = 1; piece < count; ++piece) {
    threads.emplace_back([&, piece] {
      try {
        work(piece);
      } catch (...) {
        failures[piece] = std::current_exception();
      }
    });
  }
  try {
    work(0);
  } catch (...) {
    failures[0] = std::current_exception();
  }
  for (std::thread& thread : threads) thread.join();
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

// The fewest hashes a thread of its own is worth.
constexpr std::size_t kLeastPerThread = std::size_t{1} << 17;

}  // namespace

CopiedJokes copiedJokes(std::span<const std::vector<std::uint64_t>> hashes, std::size_t kept,
                        unsigned threads) {
  // Where each piece starts among all the hashes.
  std::vector<std::size_t> offsets{0};
  for (const std::vector<std::uint64_t>& piece : hashes)
    offsets.push_back(offsets.back() + piece.size());
  const std::size_t size = offsets.back();
  unsigned pieces = static_cast<unsigned>(
      std::clamp<std::size_t>(size / kLeastPerThread, 1, std::max(threads, 1u)));
  auto pieceStart = [&](unsigned piece) { return piece == pieces ? size : size / pieces * piece; };
  // Calls `take(i, hash)` for the hashes i of [begin, end), in order.
  auto forEach = [&](std::size_t begin, std::size_t end, auto take) {
    std::size_t p = static_cast<std::size_t>(
        std::upper_bound(offsets.begin(), offsets.end(), begin) - offsets.begin() - 1);
    for (std::size_t i = begin; i < end; ++p) {
      const std::vector<std::uint64_t>& piece = hashes[p];
      std::size_t stop = std::min(end, offsets[p + 1]);
      for (; i < stop; ++i) take(i, piece[i - offsets[p]]);
    }
  };
  // Shared out by group, each group's jokes in their order: a counting sort, which keeps it, each
  // stretch of the hashes counted and placed at once, the stretches in order within each group.
  std::vector<std::array<std::size_t, kGroups>> counts(pieces);
  inParallel(pieces, [&](unsigned piece) {
    std::array<std::size_t, kGroups>& count = counts[piece];
    count.fill(0);
    forEach(pieceStart(piece), pieceStart(piece + 1),
            [&count](std::size_t, std::uint64_t hash) { ++count[groupOf(hash)]; });
  });
  std::array<std::size_t, kGroups + 1> starts{};
  std::vector<std::array<std::size_t, kGroups>> next(pieces);
  for (std::size_t g = 0, at = 0; g < kGroups; ++g) {
    starts[g] = at;
    for (unsigned piece = 0; piece < pieces; ++piece) {
      next[piece][g] = at;
      at += counts[piece][g];
    }
    starts[g + 1] = at;
  }
  // Left unset until placed: setting them first would double the writing.
  std::unique_ptr<std::uint64_t[]> grouped(new std::uint64_t[size]);
  std::unique_ptr<std::uint32_t[]> jokes(new std::uint32_t[size]);
  inParallel(pieces, [&](unsigned piece) {
    std::array<std::size_t, kGroups>& place = next[piece];
    forEach(pieceStart(piece), pieceStart(piece + 1), [&](std::size_t i, std::uint64_t hash) {
      std::size_t at = place[groupOf(hash)]++;
      grouped[at] = hash;
      jokes[at] = static_cast<std::uint32_t>(i);
    });
  });
  // The groups looked through at once, a range of them each, and their copies joined.
  std::vector<Copies> copies(pieces, Copies(kept));
  inParallel(pieces, [&](unsigned piece) {
    HashSet set;
    for (std::size_t g = kGroups * piece / pieces; g < kGroups * (piece + 1) / pieces; ++g) {
      addCopies(grouped.get() + starts[g], jokes.get() + starts[g], starts[g + 1] - starts[g], g,
                set, copies[piece]);
    }
  });
  for (unsigned piece = 1; piece < pieces; ++piece) copies[0].join(copies[piece]);
  return copies[0].done();
}

}  // namespace gagwit
