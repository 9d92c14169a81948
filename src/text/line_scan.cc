#include "text/line_scan.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "text/text_lines.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define GAGWIT_X86 1
#elif defined(__aarch64__)
#include <arm_neon.h>
#define GAGWIT_NEON 1
#endif

namespace gagwit {
namespace {

constexpr char kCtrlZ = '\x1a';

// Bits for the bytes of a 64-byte chunk: `bad` for what the line reader must see itself (NUL,
// Ctrl-Z, an LF that no CR precedes), `first` for the text's first byte right after a CR or an
// LF, `crBefore` for a CR in the byte before. When `bad` and `first` are empty, `crBefore` only
// says whether there is one.
struct ChunkMasks {
  std::uint64_t bad;
  std::uint64_t first;
  std::uint64_t crBefore;
};

constexpr std::size_t kChunk = 64;

// Whether `bytes` begins with `text`; byte by byte, since the texts scanned for are a few bytes
// long and a call to memcmp would cost more than the comparison.
bool sameBytes(const char* bytes, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (bytes[i] != text[i]) return false;
  }
  return true;
}

// One scan over a stretch of plain bytes: no NUL, no Ctrl-Z, no LF that no CR precedes. There,
// every CR ends a line and every LF belongs to the CR before it, so a line equal to the text is
// the text between a CR or LF (or the start) and a CR.
class PlainScan {
 public:
  enum class Candidate { kNo, kCounted, kDone, kUndecided };

  PlainScan(const char* bytes, std::size_t start, std::size_t end, std::string_view text, std::uint64_t most)
      : bytes(bytes), start(start), end(end), text(text), most(most), lineStart(start), countedEnd(start), scan{start, 0} {}

  // Whether the text's first byte at `at` begins a line equal to the text.
  Candidate candidate(std::size_t at) {
    bool startsLine = at == start || bytes[at - 1] == '\r' || bytes[at - 1] == '\n';
    if (!startsLine) return Candidate::kNo;
    std::size_t after = at + text.size();
    if (after >= end) return Candidate::kUndecided;  // a line start: nothing before it is left open
    if (bytes[after] != '\r' || !sameBytes(bytes + at, text)) return Candidate::kNo;
    countedEnd = after + 1;
    if (++scan.found < most) return Candidate::kCounted;
    scan.resume = countedEnd;
    return Candidate::kDone;
  }

  // Ends the scan at or before `stop`, at the end of the last line it handled whole.
  LineScan finish(std::size_t stop) {
    for (std::size_t i = std::max(stop, countedEnd); i > start; --i) {
      if (bytes[i - 1] == '\r') {
        scan.resume = i;
        break;
      }
    }
    return scan;
  }

  // Whether the line now being scanned has grown too long by `reach`: the scan stops before it.
  bool tooLong(std::size_t reach) const { return reach - lineStart >= kLongestLine; }

  // Takes the 64 bytes at `at`; returns whether the scan ends in them, with `result`.
  bool chunk(std::size_t at, ChunkMasks masks, LineScan& result) {
    if (tooLong(at + kChunk)) {
      result = finish(lineStart);
      return true;
    }
    std::uint64_t first = masks.first;
    if (masks.bad != 0) first &= (std::uint64_t{1} << std::countr_zero(masks.bad)) - 1;
    for (; first != 0; first &= first - 1) {
      std::size_t candidateAt = at + static_cast<std::size_t>(std::countr_zero(first));
      switch (candidate(candidateAt)) {
        case Candidate::kDone: result = scan; return true;
        case Candidate::kUndecided: result = finish(candidateAt); return true;
        default: break;
      }
    }
    if (masks.bad != 0) {
      result = finish(at + static_cast<std::size_t>(std::countr_zero(masks.bad)));
      return true;
    }
    if (masks.crBefore != 0) lineStart = at - 1;  // at or before the start of the next line
    return false;
  }

  const char* bytes;
  std::size_t start;
  std::size_t end;
  std::string_view text;
  std::uint64_t most;
  std::size_t lineStart;   // at or before where the line now being scanned starts
  std::size_t countedEnd;  // right after the CR of the last line counted
  LineScan scan;
};

bool plainAt(const char* bytes, std::size_t i, std::size_t start) {
  char byte = bytes[i];
  return byte != '\0' && byte != kCtrlZ && (byte != '\n' || (i > start && bytes[i - 1] == '\r'));
}

LineScan scanPortable(PlainScan& plain, std::size_t from) {
  for (std::size_t i = from; i < plain.end; ++i) {
    if (!plainAt(plain.bytes, i, plain.start)) return plain.finish(i);
    if (plain.tooLong(i)) return plain.finish(plain.lineStart);
    if (plain.bytes[i] == '\r') plain.lineStart = i + 1;
    if (plain.bytes[i] != plain.text.front()) continue;
    switch (plain.candidate(i)) {
      case PlainScan::Candidate::kDone: return plain.scan;
      case PlainScan::Candidate::kUndecided: return plain.finish(i);
      default: break;
    }
  }
  return plain.finish(plain.end);
}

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
    __m128i bad = _mm_or_si128(loneLf, _mm_or_si128(_mm_cmpeq_epi8(here, _mm_setzero_si128()), _mm_cmpeq_epi8(here, ctrlZ)));
    auto bits = [](__m128i v) { return static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(v))); };
    masks.bad |= bits(bad) << (16 * part);
    masks.first |= bits(_mm_and_si128(_mm_cmpeq_epi8(here, first), lineEndBefore)) << (16 * part);
    masks.crBefore |= bits(crBefore) << (16 * part);
  }
  return masks;
}

LineScan scanSse2(PlainScan& plain, std::size_t from) { return scanChunks(plain, from, sse2Masks); }

// Chunks between looks at whether a CR went by, which moves the start of the line being scanned.
// The start is then known to within this many chunks, far closer than the longest line.
constexpr std::size_t kChunksPerLineStart = 64;

__attribute__((target("avx2"))) std::uint64_t avx2Bits(__m256i low, __m256i high) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(low))) |
         static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(high))) << 32;
}

// Most chunks hold nothing but plain bytes, CRs and LFs: for them the loop only checks that the
// line being scanned has not grown too long. The others, with the text's first byte anywhere or
// a byte that stops the scan, go to PlainScan::chunk.
__attribute__((target("avx2"))) LineScan scanAvx2(PlainScan& plain, std::size_t from) {
  const __m256i cr = _mm256_set1_epi8('\r');
  const __m256i lf = _mm256_set1_epi8('\n');
  const __m256i ctrlZ = _mm256_set1_epi8(kCtrlZ);
  const __m256i nul = _mm256_setzero_si256();
  const __m256i first = _mm256_set1_epi8(plain.text.front());
  std::size_t i = from;
  while (i + kChunk <= plain.end) {
    std::size_t blockStart = i;
    std::size_t blockEnd = std::min(plain.end - kChunk + 1, i + kChunksPerLineStart * kChunk);
    __m256i crSeen = _mm256_setzero_si256();
    for (; i < blockEnd; i += kChunk) {
      if (plain.tooLong(i + kChunk)) return plain.finish(plain.lineStart);
      __m256i here[2];
      __m256i before[2];
      __m256i crBefore[2];
      __m256i bad[2];
      __m256i firstHere[2];
      for (std::size_t half = 0; half < 2; ++half) {
        const char* at = plain.bytes + i + 32 * half;
        here[half] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        before[half] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at - 1));
        crBefore[half] = _mm256_cmpeq_epi8(before[half], cr);
        __m256i loneLf = _mm256_andnot_si256(crBefore[half], _mm256_cmpeq_epi8(here[half], lf));
        bad[half] = _mm256_or_si256(loneLf, _mm256_or_si256(_mm256_cmpeq_epi8(here[half], nul),
                                                            _mm256_cmpeq_epi8(here[half], ctrlZ)));
        firstHere[half] = _mm256_cmpeq_epi8(here[half], first);
      }
      crSeen = _mm256_or_si256(crSeen, _mm256_or_si256(crBefore[0], crBefore[1]));
      __m256i notable = _mm256_or_si256(_mm256_or_si256(bad[0], bad[1]),
                                        _mm256_or_si256(firstHere[0], firstHere[1]));
      if (_mm256_testz_si256(notable, notable)) continue;
      // The text's first byte counts only where a line may start: right after a CR or an LF.
      for (std::size_t half = 0; half < 2; ++half) {
        __m256i lineEndBefore = _mm256_or_si256(crBefore[half], _mm256_cmpeq_epi8(before[half], lf));
        firstHere[half] = _mm256_and_si256(firstHere[half], lineEndBefore);
      }
      ChunkMasks masks{avx2Bits(bad[0], bad[1]), avx2Bits(firstHere[0], firstHere[1]),
                       avx2Bits(crBefore[0], crBefore[1])};
      LineScan result;
      if (plain.chunk(i, masks, result)) return result;
    }
    // A CR in the block: the line being scanned starts in it, or later.
    if (!_mm256_testz_si256(crSeen, crSeen)) plain.lineStart = std::max(plain.lineStart, blockStart - 1);
  }
  return scanPortable(plain, i);
}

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
  uint8x16_t notable = vorrq_u8(vorrq_u8(vorrq_u8(bad[0], bad[1]), vorrq_u8(bad[2], bad[3])),
                                vorrq_u8(vorrq_u8(firstHere[0], firstHere[1]), vorrq_u8(firstHere[2], firstHere[3])));
  uint8x16_t crSeen = vorrq_u8(vorrq_u8(crBefore[0], crBefore[1]), vorrq_u8(crBefore[2], crBefore[3]));
  // Most chunks hold nothing but plain bytes and line ends.
  if (vmaxvq_u8(notable) == 0) return {0, 0, vmaxvq_u8(crSeen) == 0 ? std::uint64_t{0} : std::uint64_t{1}};
  return {neonBits(bad[0], bad[1], bad[2], bad[3]), neonBits(firstHere[0], firstHere[1], firstHere[2], firstHere[3]),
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

bool scannable(std::string_view text) {
  return !text.empty() && text.find_first_of(std::string_view("\r\n\0\x1a", 4)) == std::string_view::npos;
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
      case PlainScan::Candidate::kDone: return plain.scan;
      case PlainScan::Candidate::kUndecided: return {start, 0};
      default: break;
    }
  }
  switch (unit) {
#if defined(GAGWIT_X86)
    case ScanUnit::kAvx2: return scanAvx2(plain, start + 1);
    case ScanUnit::kSse2: return scanSse2(plain, start + 1);
#endif
#if defined(GAGWIT_NEON)
    case ScanUnit::kNeon: return scanNeon(plain, start + 1);
#endif
    default: return scanPortable(plain, start + 1);
  }
}

}  // namespace gagwit
