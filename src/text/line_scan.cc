#include "text/line_scan.h"

#include <bit>
#include <cstring>

#include "text/text_lines.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define GAGWIT_X86 1
#endif

namespace gagwit {
namespace {

constexpr char kCtrlZ = '\x1a';

bool plainByte(const char* at) {
  return *at != '\0' && *at != kCtrlZ && (*at != '\n' || at[-1] == '\r');
}

// The scalar form of plainPrefix, for the tail of a stretch and where no vector unit is known.
std::size_t plainPrefixScalar(const char* bytes, std::size_t from, std::size_t end, std::size_t& lineStart) {
  for (std::size_t i = from; i < end; ++i) {
    if (!plainByte(bytes + i)) return i;
    if (i - lineStart >= kLongestLine) return lineStart;
    if (bytes[i] == '\r') lineStart = i + 1;
  }
  return end;
}

#if defined(GAGWIT_X86)

// Sixteen bytes at a time. Before a piece is passed, the line it continues must still be short
// enough; `lineStart` then moves to where a piece with a CR begins, at or before the true start
// of the next line, so that the length check only ever stops early.
std::size_t plainPrefixSse2(const char* bytes, std::size_t from, std::size_t end, std::size_t& lineStart) {
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i nul = _mm_setzero_si128();
  const __m128i ctrlZ = _mm_set1_epi8(kCtrlZ);
  std::size_t i = from;
  for (; i + 16 <= end; i += 16) {
    __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i - 1));
    __m128i crBefore = _mm_cmpeq_epi8(before, cr);
    __m128i loneLf = _mm_andnot_si128(crBefore, _mm_cmpeq_epi8(here, lf));
    __m128i bad = _mm_or_si128(loneLf, _mm_or_si128(_mm_cmpeq_epi8(here, nul), _mm_cmpeq_epi8(here, ctrlZ)));
    if (_mm_movemask_epi8(bad) != 0) break;
    if (i + 16 - lineStart >= kLongestLine) return lineStart;
    if (_mm_movemask_epi8(crBefore) != 0) lineStart = i - 1;
  }
  return plainPrefixScalar(bytes, i, end, lineStart);
}

__attribute__((target("avx2"))) std::size_t plainPrefixAvx2(const char* bytes, std::size_t from,
                                                            std::size_t end, std::size_t& lineStart) {
  const __m256i cr = _mm256_set1_epi8('\r');
  const __m256i lf = _mm256_set1_epi8('\n');
  const __m256i nul = _mm256_setzero_si256();
  const __m256i ctrlZ = _mm256_set1_epi8(kCtrlZ);
  std::size_t i = from;
  for (; i + 64 <= end; i += 64) {
    __m256i bad = nul;
    __m256i crSeen = nul;
    for (std::size_t half = 0; half < 64; half += 32) {
      __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + i + half));
      __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + i + half - 1));
      __m256i crBefore = _mm256_cmpeq_epi8(before, cr);
      __m256i loneLf = _mm256_andnot_si256(crBefore, _mm256_cmpeq_epi8(here, lf));
      bad = _mm256_or_si256(bad, _mm256_or_si256(loneLf, _mm256_or_si256(_mm256_cmpeq_epi8(here, nul),
                                                                          _mm256_cmpeq_epi8(here, ctrlZ))));
      crSeen = _mm256_or_si256(crSeen, crBefore);
    }
    if (_mm256_movemask_epi8(bad) != 0) break;
    if (i + 64 - lineStart >= kLongestLine) return lineStart;
    if (_mm256_movemask_epi8(crSeen) != 0) lineStart = i - 1;
  }
  return plainPrefixSse2(bytes, i, end, lineStart);
}

#endif

ScanUnit fastestUnit() {
#if defined(GAGWIT_X86)
  static const ScanUnit unit = __builtin_cpu_supports("avx2") ? ScanUnit::kAvx2 : ScanUnit::kSse2;
  return unit;
#else
  return ScanUnit::kPortable;
#endif
}

// The end of the plain stretch that starts at `start` (a line start): the first NUL, Ctrl-Z or LF
// that no CR precedes, or a point no later than the start of a line too long to hold.
std::size_t plainPrefix(ScanUnit unit, const char* bytes, std::size_t start, std::size_t end) {
  if (start == end || !plainByte(bytes + start) || bytes[start] == '\n') return start;
  std::size_t lineStart = start;
  switch (unit) {
#if defined(GAGWIT_X86)
    case ScanUnit::kAvx2: return plainPrefixAvx2(bytes, start + 1, end, lineStart);
    case ScanUnit::kSse2: return plainPrefixSse2(bytes, start + 1, end, lineStart);
#endif
    default: return plainPrefixScalar(bytes, start + 1, end, lineStart);
  }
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
  LineScan scan{start, 0};
  if (!scannable(text) || most == 0) return scan;
  std::size_t plainEnd = plainPrefix(unit, bytes, start, end);
  // Within the stretch every CR ends a line and every LF belongs to the CR before it, so a line
  // equal to the text is the text between a CR or LF (or the start) and a CR.
  const char* lastCr = plainEnd > start ? static_cast<const char*>(memrchr(bytes + start, '\r', plainEnd - start)) : nullptr;
  if (lastCr == nullptr) return scan;
  const char* limit = lastCr + 1;
  const char* from = bytes + start;
  for (const char* at = from; at < limit; ++at) {
    at = static_cast<const char*>(std::memchr(at, text.front(), static_cast<std::size_t>(limit - at)));
    if (at == nullptr) break;
    bool startsLine = at == from || at[-1] == '\r' || at[-1] == '\n';
    const char* after = at + text.size();
    if (startsLine && after < limit && *after == '\r' && std::memcmp(at, text.data(), text.size()) == 0) {
      if (++scan.found == most) {
        scan.resume = static_cast<std::size_t>(after + 1 - bytes);
        return scan;
      }
      at = after;
    }
  }
  scan.resume = static_cast<std::size_t>(limit - bytes);
  return scan;
}

}  // namespace gagwit
