#ifndef GAGWIT_JOKES_REPEATED_HASHES_H_
#define GAGWIT_JOKES_REPEATED_HASHES_H_

// Finding the jokes that copy others by their hashes, on millions of them: the hashes are shared
// out by their top bits into groups small enough that each is looked through in the processor's
// cache.

#include <cstdint>
#include <vector>

namespace gagwit {

// The hashes that `hashes` holds more than once, each once, in increasing order.
std::vector<std::uint64_t> repeatedHashes(const std::vector<std::uint64_t>& hashes);

}  // namespace gagwit

#endif  // GAGWIT_JOKES_REPEATED_HASHES_H_
