#ifndef GAGWIT_BASE_BYTE_CHUNK_H_
#define GAGWIT_BASE_BYTE_CHUNK_H_

// Looking at 64 bytes (or 16) at once, with a bit of a 64-bit mask for each: bit i stands for
// byte i.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/byte_words.h"
#include "base/vector_build.h"

#if defined(GAGWIT_BUILD_SSE2)
#include <emmintrin.h>
#elif defined(GAGWIT_BUILD_BASELINE)
#include <arm_neon.h>
#endif

namespace gagwit {

inline constexpr std::size_t kChunkBytes = 64;

// The parts a chunk is looked at in: eight bytes a word, in plain C++ on any processor.
struct WordParts {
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
  static Part andNot(Part a, Part b) { return a & ~b; }
  static Part high(Part p) { return p & ~kLows; }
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
};

#if defined(GAGWIT_BUILD_SSE2)
// Sixteen bytes a register, with SSE2.
struct Sse2Parts {
  using Part = __m128i;
  static constexpr std::size_t kPartBytes = 16;
  static Part load(const char* bytes) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  }
  static Part same(Part p, char byte) { return _mm_cmpeq_epi8(p, _mm_set1_epi8(byte)); }
  static Part either(Part a, Part b) { return _mm_or_si128(a, b); }
  static Part andNot(Part a, Part b) { return _mm_andnot_si128(b, a); }
  static Part high(Part p) {
    return _mm_cmplt_epi8(p, _mm_setzero_si128());
  }  // what bits() takes is each byte's high bit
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
};
using BaselineParts = Sse2Parts;
#elif defined(GAGWIT_BUILD_BASELINE)
// Sixteen bytes a register, with NEON.
struct NeonParts {
  using Part = uint8x16_t;
  static constexpr std::size_t kPartBytes = 16;
  static Part load(const char* bytes) { return vld1q_u8(reinterpret_cast<const uint8_t*>(bytes)); }
  static Part same(Part p, char byte) {
    return vceqq_u8(p, vdupq_n_u8(static_cast<uint8_t>(byte)));
  }
  static Part either(Part a, Part b) { return vorrq_u8(a, b); }
  static Part andNot(Part a, Part b) { return vbicq_u8(a, b); }
  static Part high(Part p) { return vcgeq_u8(p, vdupq_n_u8(0x80)); }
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
};
using BaselineParts = NeonParts;
#else
using BaselineParts = WordParts;
#endif

// `kBytes` bytes (16 or 64) held for asking which of them are what, looked at in the parts
// `Parts` gives.
template <class Parts, std::size_t kBytes = kChunkBytes>
class BasicByteChunk {
 public:
  static_assert(kBytes % Parts::kPartBytes == 0 && kBytes <= 64);

  // The bytes at `bytes`.
  explicit BasicByteChunk(const char* bytes) {
    for (std::size_t i = 0; i < kParts; ++i) parts_[i] = Parts::load(bytes + i * kPartBytes);
  }

  // The bytes equal to `byte`, and to any of `bytes`.
  std::uint64_t equal(char byte) const {
    return gather([byte](Part p) { return Parts::same(p, byte); });
  }
  template <class... Bytes>
  std::uint64_t equalAny(char first, Bytes... rest) const {
    return gather([=](Part p) {
      Part found = Parts::same(p, first);
      ((found = Parts::either(found, Parts::same(p, rest))), ...);
      return found;
    });
  }
  // The bytes equal to any of `set`, a constant of a few bytes.
  std::uint64_t equalAnyIn(std::string_view set) const {
    return gather([set](Part p) {
      Part found = Parts::same(p, set.front());
      for (std::size_t i = 1; i < set.size(); ++i)
        found = Parts::either(found, Parts::same(p, set[i]));
      return found;
    });
  }
  // The bytes of 128 or above.
  std::uint64_t high() const {
    return gather([](Part p) { return Parts::high(p); });
  }
  // The bytes for which `test`, which takes and gives a part of Parts' (all ones in a byte for
  // yes, all zeros for no), says yes: for tests that combine those above before the mask is made.
  template <class Test>
  std::uint64_t where(Test test) const {
    return gather(test);
  }
  // The bytes below 32 or above 126: all but the printable ASCII ones, from space to tilde.
  std::uint64_t unprintable() const {
    return gather([](Part p) { return Parts::odd(p); });
  }

 private:
  using Part = typename Parts::Part;
  static constexpr std::size_t kPartBytes = Parts::kPartBytes;
  static constexpr std::size_t kParts = kBytes / kPartBytes;

  template <class Test>
  std::uint64_t gather(Test test) const {
    std::uint64_t mask = 0;
    for (std::size_t i = 0; i < kParts; ++i) {
      mask |= Parts::bits(test(parts_[i])) << (i * kPartBytes);
    }
    return mask;
  }

  Part parts_[kParts];
};

// 64 bytes in the baseline's registers, and in words, for the plain C++ path of the same code.
using ByteChunk = BasicByteChunk<BaselineParts>;
using WordChunk = BasicByteChunk<WordParts>;

// The searches that are no family's, each in the baseline's registers and, for its tests, in
// words (`Parts`).

// The position of the first byte of bytes[from, end) that is `a`, `b` or `c`, or `end`.
template <class Parts = BaselineParts>
std::size_t findAny(const char* bytes, std::size_t from, std::size_t end, char a, char b, char c) {
  for (; from + 16 <= end; from += 16) {
    if (std::uint64_t found = BasicByteChunk<Parts, 16>(bytes + from).equalAny(a, b, c)) {
      return from + static_cast<std::size_t>(std::countr_zero(found));
    }
  }
  while (from < end && bytes[from] != a && bytes[from] != b && bytes[from] != c) ++from;
  return from;
}

// Whether `text`, of sixteen bytes or more, holds a byte below 32 or above 126: sixteen at a
// time, the last sixteen maybe again.
template <class Parts = BaselineParts>
bool holdsUnprintable(std::string_view text) {
  std::uint64_t odd = 0;
  std::size_t i = 0;
  for (; i + 16 <= text.size(); i += 16)
    odd |= BasicByteChunk<Parts, 16>(text.data() + i).unprintable();
  if (i < text.size())
    odd |= BasicByteChunk<Parts, 16>(text.data() + text.size() - 16).unprintable();
  return odd != 0;
}

// How many bytes of `bytes` are `byte`.
template <class Parts = BaselineParts>
std::size_t countByte(std::string_view bytes, char byte) {
  std::size_t count = 0;
  std::size_t i = 0;
  for (; i + kChunkBytes <= bytes.size(); i += kChunkBytes) {
    count +=
        static_cast<std::size_t>(bitCount(BasicByteChunk<Parts>(bytes.data() + i).equal(byte)));
  }
  for (; i < bytes.size(); ++i) count += bytes[i] == byte;
  return count;
}

}  // namespace gagwit

#endif  // GAGWIT_BASE_BYTE_CHUNK_H_
