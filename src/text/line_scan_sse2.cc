// The SSE2 line scan, for every x86-64 processor.

#include "text/line_scan_internal.h"

#if defined(GAGWIT_BUILD_SSE2)
#include <immintrin.h>

namespace gagwit {
namespace {

// Bit i of each mask stands for bytes[i]. The byte before `bytes` must be readable too, since the
// first part also loads from one byte earlier.
ChunkMasks sse2Masks(const char* bytes, char firstByte) {
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i ctrlZ = _mm_set1_epi8(kCtrlZ);
  const __m128i first = _mm_set1_epi8(firstByte);
  ChunkMasks masks{0, 0, 0};
  for (std::size_t part = 0; part < 4; ++part) {
    const char* at = bytes + 16 * part;
    __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    // Loading one byte back lets a CR at bytes[15] show in part 1, at bit 16 of crBefore, with no
    // carry between parts.
    __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at - 1));
    __m128i crBefore = _mm_cmpeq_epi8(before, cr);
    __m128i lineEndBefore = _mm_or_si128(crBefore, _mm_cmpeq_epi8(before, lf));
    // The andnot inverts its first operand, so an LF right after a CR drops out.
    __m128i loneLf = _mm_andnot_si128(crBefore, _mm_cmpeq_epi8(here, lf));
    __m128i bad = _mm_or_si128(loneLf, _mm_or_si128(_mm_cmpeq_epi8(here, _mm_setzero_si128()),
                                                    _mm_cmpeq_epi8(here, ctrlZ)));
    auto bits = [](__m128i v) {
      return static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(v)));
    };
    // A hit at byte 5 of part 2 lands at bit 37.
    masks.bad |= bits(bad) << (16 * part);
    masks.first |= bits(_mm_and_si128(_mm_cmpeq_epi8(here, first), lineEndBefore)) << (16 * part);
    masks.crBefore |= bits(crBefore) << (16 * part);
  }
  return masks;
}

}  // namespace

LineScan scanSse2(PlainScan& plain, std::size_t from) { return scanChunks(plain, from, sse2Masks); }

}  // namespace gagwit

#endif
