#ifndef GAGWIT_BASE_BYTE_WORDS_H_
#define GAGWIT_BASE_BYTE_WORDS_H_

// Looking at bytes eight at a time, in a 64-bit word, where a search byte by byte costs too much.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace gagwit {

// The eight bytes at `bytes`, in memory order.
inline std::uint64_t loadWord(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// `word` with its bytes in the other order.
constexpr std::uint64_t byteSwapped(std::uint64_t word) {
  std::uint64_t swapped = 0;
  for (int i = 0; i < 8; ++i, word >>= 8) swapped = swapped << 8 | (word & 0xff);
  return swapped;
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

// How many bits of `word` are set: with the processor's instruction where the build may take it,
// else in a few operations on the whole word, which cost less than the library's call.
constexpr int bitCount(std::uint64_t word) {
#if defined(__POPCNT__) || defined(__aarch64__)
  return std::popcount(word);
#else
  word -= (word >> 1) & 0x5555555555555555;
  word = (word & 0x3333333333333333) + ((word >> 2) & 0x3333333333333333);
  word = (word + (word >> 4)) & 0x0f0f0f0f0f0f0f0f;
  return static_cast<int>((word * 0x0101010101010101) >> 56);
#endif
}

// A mask with the high bit of each byte of `word` that is `byte`, and no other bit.
constexpr std::uint64_t exactMatches(std::uint64_t word, unsigned char byte) {
  constexpr std::uint64_t kLows = 0x7f7f7f7f7f7f7f7f;
  word ^= std::uint64_t{0x0101010101010101} * byte;
  return ~(((word & kLows) + kLows) | word) & ~kLows;
}

// A mask that is not zero exactly when a byte of `word` is below `limit` (at most 128).
constexpr std::uint64_t bytesBelow(std::uint64_t word, unsigned char limit) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighs = 0x8080808080808080;
  return (word - kOnes * limit) & ~word & kHighs;
}

// A mask that is not zero exactly when a byte of `word` is 128 or above.
constexpr std::uint64_t highBytes(std::uint64_t word) { return word & 0x8080808080808080; }

// A mask that is not zero exactly when a byte of `word` is no printable ASCII: below 0x20 (tab
// too), DEL, or 128 or above.
constexpr std::uint64_t unprintableBytes(std::uint64_t word) {
  return bytesBelow(word, 0x20) | highBytes(word) | matchingBytes(word, 0x7f);
}

// The length of the run of bytes below 128 that starts `text` at `start`, eight at a time.
inline std::size_t asciiRun(std::string_view text, std::size_t start) {
  std::size_t end = start;
  while (end + 8 <= text.size() && highBytes(loadWord(text.data() + end)) == 0) end += 8;
  while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80) ++end;
  return end - start;
}

}  // namespace gagwit

#endif  // GAGWIT_BASE_BYTE_WORDS_H_
