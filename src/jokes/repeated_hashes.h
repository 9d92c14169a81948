#ifndef GAGWIT_JOKES_REPEATED_HASHES_H_
#define GAGWIT_JOKES_REPEATED_HASHES_H_

// Finding the jokes that copy others by their hashes, on millions of them, in one pass: the
// hashes are shared out by their top bits into groups small enough that each is looked through in
// the processor's cache, each group in joke order.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace gagwit {

// The jokes whose hash an earlier joke has: how many, and the first `kept` of their numbers
// (joke i of `hashes` is number i + 1), in increasing order.
struct CopiedJokes {
  std::uint64_t count = 0;
  std::vector<std::uint64_t> first;
};

// The copies among the jokes of `hashes`, one hash each, in joke order, the pieces one after
// another; on up to `threads` threads at once, where there are hashes enough for them.
CopiedJokes copiedJokes(std::span<const std::vector<std::uint64_t>> hashes, std::size_t kept,
                        unsigned threads = 1);

// The same of one piece.
inline CopiedJokes copiedJokes(const std::vector<std::uint64_t>& hashes, std::size_t kept,
                               unsigned threads = 1) {
  return copiedJokes(std::span<const std::vector<std::uint64_t>>(&hashes, 1), kept, threads);
}

}  // namespace gagwit

#endif  // GAGWIT_JOKES_REPEATED_HASHES_H_
