#ifndef GAGWIT_BASE_X86_VECTORS_H_
#define GAGWIT_BASE_X86_VECTORS_H_

// The x86 vector instructions, for the sources of units that take them where the processor has
// them: each such function carries its own target, as GAGWIT_AVX2 does, so that the rest of the
// program runs on any x86-64 processor. Only x86 builds include it.

#include <cstdint>

// GCC 12 takes the undefined vectors that its AVX-512 intrinsics start from for uninitialized
// variables (its bug 105593); they are not.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#else
#include <immintrin.h>
#endif

#define GAGWIT_AVX2 __attribute__((target("avx2")))
// The same with POPCNT, which every processor with AVX2 has (the AVX2 units are taken only where
// the processor has both).
#define GAGWIT_AVX2_POPCNT __attribute__((target("avx2,popcnt")))
// AVX-512's byte instructions, as every AVX-512 unit takes them: only where the processor has
// AVX512F, BW, VL and VBMI, and AVX2 and POPCNT with them (the features processorHas asks for).
#define GAGWIT_AVX512_BYTES \
  __attribute__((target("avx2,popcnt,avx512f,avx512bw,avx512vl,avx512vbmi")))

namespace gagwit {

// The lanes of two 32-byte compare results as one mask, bit i for byte i of the 64.
GAGWIT_AVX2 inline std::uint64_t avx2Bits(__m256i low, __m256i high) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(low))) |
         static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(high))) << 32;
}

// The 32 bytes at `bytes`.
GAGWIT_AVX2 inline __m256i avx2Load(const char* bytes) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
}

// The bytes of the 64 at `bytes` that are `byte`.
GAGWIT_AVX2 inline std::uint64_t avx2Equal(const char* bytes, char byte) {
  const __m256i wanted = _mm256_set1_epi8(byte);
  return avx2Bits(_mm256_cmpeq_epi8(avx2Load(bytes), wanted),
                  _mm256_cmpeq_epi8(avx2Load(bytes + 32), wanted));
}

}  // namespace gagwit

#endif  // GAGWIT_BASE_X86_VECTORS_H_
