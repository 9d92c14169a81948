#include "text/line_scan.h"

#include "text/plain_scan.h"

#if defined(GAGWIT_X86)
#include <immintrin.h>
#elif defined(GAGWIT_NEON)
#include <arm_neon.h>
#endif

namespace gagwit {

LineScan scanPortable(PlainScan& plain, std::size_t from) {
  for (std::size_t i = from; i < plain.end; ++i) {
    if (!plainAt(plain.bytes, i, plain.start)) return plain.finish(i);
    if (plain.tooLong(i)) return plain.finish(plain.lineStart);
    if (plain.bytes[i] == '\r') plain.lineStart = i + 1;
    if (plain.bytes[i] != plain.text.front()) continue;
    switch (plain.candidate(i)) {
      case PlainScan::Candidate::kDone:
        return plain.scan;
      case PlainScan::Candidate::kUndecided:
        return plain.finish(i);
      default:
        break;
    }
  }
  return plain.finish(plain.end);
}

namespace {

// Scans chunk by chunk with `masksOf(bytes, firstByte)`, then the bytes left over byte by byte.
template <typename MasksOf>
LineScan scanChunks(PlainScan& plain, std::size_t from, MasksOf masksOf) {
  std::size_t i = from;
  for (; i + kChunk <= plain.end; i += kChunk) {
    LineScan result;
    if (plain.chunk(i, masksOf(plain.bytes + i, plain.text.front()), result)) return result;
  }
  return scanPortable(plain, i);
}

#if defined(GAGWIT_X86)

ChunkMasks sse2Masks(const char* bytes, char firstByte) {
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i ctrlZ = _mm_set1_epi8(kCtrlZ);
  const __m128i first = _mm_set1_epi8(firstByte);
  ChunkMasks masks{0, 0, 0};
  for (std::size_t part = 0; part < 4; ++part) {
    const char* at = bytes + 16 * part;
    __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at - 1));
    __m128i crBefore = _mm_cmpeq_epi8(before, cr);
    __m128i lineEndBefore = _mm_or_si128(crBefore, _mm_cmpeq_epi8(before, lf));
    __m128i loneLf = _mm_andnot_si128(crBefore, _mm_cmpeq_epi8(here, lf));
    __m128i bad = _mm_or_si128(loneLf, _mm_or_si128(_mm_cmpeq_epi8(here, _mm_setzero_si128()),
                                                    _mm_cmpeq_epi8(here, ctrlZ)));
    auto bits = [](__m128i v) {
      return static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(v)));
    };
    masks.bad |= bits(bad) << (16 * part);
    masks.first |= bits(_mm_and_si128(_mm_cmpeq_epi8(here, first), lineEndBefore)) << (16 * part);
    masks.crBefore |= bits(crBefore) << (16 * part);
  }
  return masks;
}

LineScan scanSse2(PlainScan& plain, std::size_t from) { return scanChunks(plain, from, sse2Masks); }

#endif

#if defined(GAGWIT_NEON)

// One bit per byte of four compare results (all ones or all zeros per byte), as movemask gives
// on x86.
std::uint64_t neonBits(uint8x16_t a, uint8x16_t b, uint8x16_t c, uint8x16_t d) {
  const uint8x16_t weights = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};
  uint8x16_t low = vpaddq_u8(vandq_u8(a, weights), vandq_u8(b, weights));
  uint8x16_t high = vpaddq_u8(vandq_u8(c, weights), vandq_u8(d, weights));
  uint8x16_t both = vpaddq_u8(low, high);
  both = vpaddq_u8(both, both);
  return vgetq_lane_u64(vreinterpretq_u64_u8(both), 0);
}

ChunkMasks neonMasks(const char* bytes, char firstByte) {
  const uint8x16_t cr = vdupq_n_u8('\r');
  const uint8x16_t lf = vdupq_n_u8('\n');
  const uint8x16_t ctrlZ = vdupq_n_u8(kCtrlZ);
  const uint8x16_t first = vdupq_n_u8(static_cast<std::uint8_t>(firstByte));
  uint8x16_t crBefore[4];
  uint8x16_t bad[4];
  uint8x16_t firstHere[4];
  for (std::size_t part = 0; part < 4; ++part) {
    const auto* at = reinterpret_cast<const std::uint8_t*>(bytes + 16 * part);
    uint8x16_t here = vld1q_u8(at);
    uint8x16_t before = vld1q_u8(at - 1);
    crBefore[part] = vceqq_u8(before, cr);
    uint8x16_t loneLf = vbicq_u8(vceqq_u8(here, lf), crBefore[part]);
    bad[part] = vorrq_u8(loneLf, vorrq_u8(vceqzq_u8(here), vceqq_u8(here, ctrlZ)));
    uint8x16_t lineEndBefore = vorrq_u8(crBefore[part], vceqq_u8(before, lf));
    firstHere[part] = vandq_u8(vceqq_u8(here, first), lineEndBefore);
  }
  uint8x16_t notable = vorrq_u8(
      vorrq_u8(vorrq_u8(bad[0], bad[1]), vorrq_u8(bad[2], bad[3])),
      vorrq_u8(vorrq_u8(firstHere[0], firstHere[1]), vorrq_u8(firstHere[2], firstHere[3])));
  uint8x16_t crSeen =
      vorrq_u8(vorrq_u8(crBefore[0], crBefore[1]), vorrq_u8(crBefore[2], crBefore[3]));
  // Most chunks hold nothing but plain bytes and line ends.
  if (vmaxvq_u8(notable) == 0)
    return {0, 0, vmaxvq_u8(crSeen) == 0 ? std::uint64_t{0} : std::uint64_t{1}};
  return {neonBits(bad[0], bad[1], bad[2], bad[3]),
          neonBits(firstHere[0], firstHere[1], firstHere[2], firstHere[3]),
          neonBits(crBefore[0], crBefore[1], crBefore[2], crBefore[3])};
}

LineScan scanNeon(PlainScan& plain, std::size_t from) { return scanChunks(plain, from, neonMasks); }

#endif

ScanUnit fastestUnit() {
#if defined(GAGWIT_X86)
  static const ScanUnit unit = __builtin_cpu_supports("avx2") ? ScanUnit::kAvx2 : ScanUnit::kSse2;
  return unit;
#elif defined(GAGWIT_NEON)
  return ScanUnit::kNeon;
#else
  return ScanUnit::kPortable;
#endif
}

// The bytes that the line reader treats apart from the text of a line.
constexpr char kLineBytes[] = {'\r', '\n', '\0', kCtrlZ};

bool scannable(std::string_view text) {
  return !text.empty() && text.find_first_of(std::string_view(kLineBytes, sizeof kLineBytes)) ==
                              std::string_view::npos;
}

}  // namespace

bool hasScanUnit(ScanUnit unit) {
  return unit == ScanUnit::kPortable || unit == fastestUnit() ||
         (unit == ScanUnit::kSse2 && fastestUnit() == ScanUnit::kAvx2);
}

LineScan scanLines(const char* bytes, std::size_t start, std::size_t end, std::string_view text,
                   std::uint64_t most) {
  return scanLinesWith(fastestUnit(), bytes, start, end, text, most);
}

LineScan scanLinesWith(ScanUnit unit, const char* bytes, std::size_t start, std::size_t end,
                       std::string_view text, std::uint64_t most) {
  if (!scannable(text) || most == 0 || start == end) return {start, 0};
  PlainScan plain(bytes, start, end, text, most);
  // The first byte is checked alone, so that the vector loops may look one byte back.
  if (!plainAt(bytes, start, start)) return {start, 0};
  if (bytes[start] == text.front()) {
    switch (plain.candidate(start)) {
      case PlainScan::Candidate::kDone:
        return plain.scan;
      case PlainScan::Candidate::kUndecided:
        return {start, 0};
      default:
        break;
    }
  }
  switch (unit) {
#if defined(GAGWIT_X86)
    case ScanUnit::kAvx2:
      return scanAvx2(plain, start + 1);
    case ScanUnit::kSse2:
      return scanSse2(plain, start + 1);
#endif
#if defined(GAGWIT_NEON)
    case ScanUnit::kNeon:
      return scanNeon(plain, start + 1);
#endif
    default:
      return scanPortable(plain, start + 1);
  }
}

}  // namespace gagwit
