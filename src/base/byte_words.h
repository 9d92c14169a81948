#ifndef GAGWIT_BASE_BYTE_WORDS_H_
#define GAGWIT_BASE_BYTE_WORDS_H_

// Looking at bytes eight at a time, in a 64-bit word, where a search byte by byte costs too much.

#include <cstdint>
#include <cstring>

namespace gagwit {

// The eight bytes at `bytes`, in memory order.
inline std::uint64_t loadWord(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// A mask with the high bit of the bytes of `word` equal to `byte`: not zero exactly when one is.
// Its lowest bit set marks the first such byte in memory order on a little-endian machine; bits
// above it may be set where no byte matches.
constexpr std::uint64_t matchingBytes(std::uint64_t word, unsigned char byte) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighs = 0x8080808080808080;
  word ^= kOnes * byte;
  return (word - kOnes) & ~word & kHighs;
}

// A mask that is not zero exactly when a byte of `word` is below `limit` (at most 128).
constexpr std::uint64_t bytesBelow(std::uint64_t word, unsigned char limit) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighs = 0x8080808080808080;
  return (word - kOnes * limit) & ~word & kHighs;
}

// A mask that is not zero exactly when a byte of `word` is 128 or above.
constexpr std::uint64_t highBytes(std::uint64_t word) { return word & 0x8080808080808080; }

}  // namespace gagwit

#endif  // GAGWIT_BASE_BYTE_WORDS_H_
