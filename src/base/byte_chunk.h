#ifndef GAGWIT_BASE_BYTE_CHUNK_H_
#define GAGWIT_BASE_BYTE_CHUNK_H_

// Looking at 64 bytes at once, with a bit of a 64-bit mask for each: bit i stands for byte i.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/byte_words.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__aarch64__)
#include <arm_neon.h>
#endif

namespace gagwit {

inline constexpr std::size_t kChunkBytes = 64;

// 64 bytes held for asking which of them are what. Sixteen bytes a register where every processor
// of the kind has the instructions (SSE2 on x86-64, NEON on ARM64), else eight a word.
class ByteChunk {
 public:
  // The 64 bytes at `bytes`.
  explicit ByteChunk(const char* bytes) {
    for (std::size_t i = 0; i < kParts; ++i) parts_[i] = load(bytes + i * kPartBytes);
  }

  // The bytes equal to `a`, `b` or `c`.
  std::uint64_t equal(char a) const {
    return gather([a](Part p) { return same(p, a); });
  }
  std::uint64_t equalAny(char a, char b, char c) const {
    return gather([=](Part p) { return either(either(same(p, a), same(p, b)), same(p, c)); });
  }
  std::uint64_t equalAny(char a, char b, char c, char d, char e) const {
    return gather([=](Part p) {
      return either(either(either(same(p, a), same(p, b)), either(same(p, c), same(p, d))),
                    same(p, e));
    });
  }
  // The bytes below 32 or above 126: all but the printable ASCII ones, from space to tilde.
  std::uint64_t unprintable() const {
    return gather([](Part p) { return odd(p); });
  }

 private:
#if defined(__SSE2__)
  using Part = __m128i;
  static constexpr std::size_t kPartBytes = 16;
  static Part load(const char* bytes) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  }
  static Part same(Part p, char byte) { return _mm_cmpeq_epi8(p, _mm_set1_epi8(byte)); }
  static Part either(Part a, Part b) { return _mm_or_si128(a, b); }
  static Part odd(Part p) {
    // Less a space, the printable bytes are those from 0 to the tilde's place, which the minimum
    // with that place leaves as they are.
    __m128i above = _mm_sub_epi8(p, _mm_set1_epi8(' '));
    __m128i kept = _mm_min_epu8(above, _mm_set1_epi8('~' - ' '));
    return _mm_xor_si128(_mm_cmpeq_epi8(kept, above), _mm_set1_epi8(-1));
  }
  static std::uint64_t bits(Part p) {
    return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(p)));
  }
#elif defined(__aarch64__)
  using Part = uint8x16_t;
  static constexpr std::size_t kPartBytes = 16;
  static Part load(const char* bytes) { return vld1q_u8(reinterpret_cast<const uint8_t*>(bytes)); }
  static Part same(Part p, char byte) {
    return vceqq_u8(p, vdupq_n_u8(static_cast<uint8_t>(byte)));
  }
  static Part either(Part a, Part b) { return vorrq_u8(a, b); }
  static Part odd(Part p) { return vcgtq_u8(vsubq_u8(p, vdupq_n_u8(' ')), vdupq_n_u8('~' - ' ')); }
  static std::uint64_t bits(Part p) {
    // A bit of each byte's weight, then pairwise sums down to two bytes of eight bits each.
    static constexpr uint8_t kWeights[16] = {1, 2, 4, 8, 16, 32, 64, 128,
                                             1, 2, 4, 8, 16, 32, 64, 128};
    uint8x16_t weighted = vandq_u8(p, vld1q_u8(kWeights));
    uint8x8_t sums = vpadd_u8(vget_low_u8(weighted), vget_high_u8(weighted));
    sums = vpadd_u8(sums, sums);
    sums = vpadd_u8(sums, sums);
    return vget_lane_u16(vreinterpret_u16_u8(sums), 0);
  }
#else
  using Part = std::uint64_t;
  static constexpr std::size_t kPartBytes = 8;
  static Part load(const char* bytes) {
    std::uint64_t word = loadWord(bytes);
    if constexpr (std::endian::native == std::endian::big) word = byteSwapped(word);
    return word;
  }
  static constexpr std::uint64_t kLows = 0x7f7f7f7f7f7f7f7f;
  static Part same(Part p, char byte) { return exactMatches(p, static_cast<unsigned char>(byte)); }
  static Part either(Part a, Part b) { return a | b; }
  static Part odd(Part p) {
    // A byte of 127 or above has its high bit after adding 1 to its low seven bits, or before;
    // one below 32 has neither bit 5 nor 6 and not its high bit.
    std::uint64_t high = p | ((p & kLows) + 0x0101010101010101);
    std::uint64_t low = ~(((p & 0x6060606060606060) + kLows) | p);
    return (high | low) & ~kLows;
  }
  static std::uint64_t bits(Part p) {
    // The high bits, one a byte, gathered into the low eight bits in byte order.
    return ((p >> 7) * 0x0102040810204080) >> 56;
  }
#endif
  static constexpr std::size_t kParts = kChunkBytes / kPartBytes;

  template <class Test>
  std::uint64_t gather(Test test) const {
    std::uint64_t mask = 0;
    for (std::size_t i = 0; i < kParts; ++i) mask |= bits(test(parts_[i])) << (i * kPartBytes);
    return mask;
  }

  Part parts_[kParts];
};

}  // namespace gagwit

#endif  // GAGWIT_BASE_BYTE_CHUNK_H_
