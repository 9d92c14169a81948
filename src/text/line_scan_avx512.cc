// The AVX-512 line scan, for x86-64 processors with its byte instructions (AVX512BW and VBMI):
// a chunk is one vector, and its masks are the compare results themselves.

#include <cstring>

#include "text/line_scan_internal.h"

#if defined(GAGWIT_BUILD_AVX512)
#include "base/x86_vectors.h"

namespace gagwit {
namespace {

// What the bytes around a line start are, one bit each, as a table lookup finds them: of the
// byte before a possible line start, whether it ends a line (CR or LF) and whether it is a CR; of
// the byte itself, whether it is an LF and whether it stops the scan (NUL, Ctrl-Z). A byte the
// scan stops before is then one whose class holds a bit that the class before it lacks.
constexpr char kLineEndBefore = 1;
constexpr char kCrBefore = 2;
constexpr char kLf = 2;
constexpr char kStopper = 4;

// Bytes from 0x20 up are all alike to the scan: they share the table's last entry.
constexpr char kOtherBytes = 0x20;

// The truth tables of vpternlog for the scan's combinations of a, b and c.
constexpr int kAOrBXorC = 0xf6;  // a | (b ^ c)
constexpr int kAOrCNotB = 0xf2;  // a | (c & ~b)

// What the scan compares 64 bytes with.
struct Avx512Needles {
  GAGWIT_AVX512_BYTES explicit Avx512Needles(std::string_view text)
      : length(text.size()),
        secondAt(std::min<std::size_t>(1, text.size() - 1)),
        first(_mm512_set1_epi8(text.front())),
        second(_mm512_set1_epi8(text[secondAt])),
        last(_mm512_set1_epi8(text.back())) {
    char before[64] = {};
    char here[64] = {};
    auto entry = [](char(&table)[64], char byte) -> char& {
      return table[static_cast<unsigned char>(byte)];
    };
    entry(before, '\r') = kLineEndBefore | kCrBefore;
    entry(before, '\n') = kLineEndBefore;
    entry(here, '\n') = kLf;
    entry(here, '\0') = kStopper;
    entry(here, kCtrlZ) = kStopper;
    beforeClasses = _mm512_loadu_si512(before);
    hereClasses = _mm512_loadu_si512(here);
  }

  std::size_t length;
  std::size_t secondAt;  // where the text's second byte is compared, or its first again
  __m512i first;
  __m512i second;
  __m512i last;
  __m512i cr = _mm512_set1_epi8('\r');
  __m512i one = _mm512_set1_epi8(1);
  __m512i other = _mm512_set1_epi8(kOtherBytes);
  __m512i beforeClasses;
  __m512i hereClasses;
};

// The classes of 64 bytes, from the table `classes`.
GAGWIT_AVX512_BYTES __m512i classesOf(__m512i bytes, const Avx512Needles& needles,
                                      __m512i classes) {
  return _mm512_permutexvar_epi8(_mm512_min_epu8(bytes, needles.other), classes);
}

// The 64 bytes at `at`, one lane per byte: `before` and `here` hold the classes of the bytes
// before them and of their own, and `miss` is zero where a line equal to the text may begin: at a
// line start, with the text's first, second and last bytes and then a CR. For a text of up to
// three bytes a zero is an exact match.
struct Avx512Lanes {
  // From the 64 bytes before the lanes and their own, and `miss` for the text's bytes and the CR.
  GAGWIT_AVX512_BYTES Avx512Lanes(__m512i bytesBefore, __m512i bytes, __m512i textMiss,
                                  const Avx512Needles& needles)
      : before(classesOf(bytesBefore, needles, needles.beforeClasses)),
        here(classesOf(bytes, needles, needles.hereClasses)),
        miss(_mm512_ternarylogic_epi32(textMiss, before, needles.one, kAOrCNotB)) {}

  GAGWIT_AVX512_BYTES ChunkMasks masks() const {
    return {_mm512_test_epi8_mask(_mm512_andnot_si512(before, here), here),
            _mm512_testn_epi8_mask(miss, miss),
            _mm512_test_epi8_mask(before, _mm512_set1_epi8(kCrBefore))};
  }

  __m512i before;
  __m512i here;
  __m512i miss;
};

// Where `bytes` differ from the text's bytes and the CR after it, these being `second`, `last`
// and `cr` of bytes[at..], one vector each.
GAGWIT_AVX512_BYTES __m512i textMiss(__m512i bytes, __m512i second, __m512i last, __m512i cr,
                                     const Avx512Needles& needles) {
  __m512i miss = _mm512_xor_si512(bytes, needles.first);
  miss = _mm512_ternarylogic_epi32(miss, second, needles.second, kAOrBXorC);
  miss = _mm512_ternarylogic_epi32(miss, last, needles.last, kAOrBXorC);
  return _mm512_ternarylogic_epi32(miss, cr, needles.cr, kAOrBXorC);
}

// The lanes of the chunk at `at`, from a load for each byte of the text looked at.
GAGWIT_AVX512_BYTES Avx512Lanes lanesAt(const char* at, const Avx512Needles& needles) {
  __m512i bytes = _mm512_loadu_si512(at);
  __m512i miss = textMiss(bytes, _mm512_loadu_si512(at + needles.secondAt),
                          _mm512_loadu_si512(at + needles.length - 1),
                          _mm512_loadu_si512(at + needles.length), needles);
  return Avx512Lanes(_mm512_loadu_si512(at - 1), bytes, miss, needles);
}

// How far past a chunk the lanes of a short text look: 15 bytes.
constexpr std::size_t kWindowReach = 15;

// The lanes of the chunk at `at` for a text of `kLength` bytes, from three loads, at - 1, at and
// at + 15: the bytes at at + k, for k from 1 to 15, are those at at - 1 and at + 15 shifted by
// k + 1 in each 16-byte lane. Loads that cross a cache line cost more than the shifts.
template <std::size_t kLength>
GAGWIT_AVX512_BYTES Avx512Lanes shortTextLanesAt(const char* at, const Avx512Needles& needles) {
  static_assert(kLength >= 1 && kLength + 1 <= kWindowReach);
  __m512i before = _mm512_loadu_si512(at - 1);
  __m512i after = _mm512_loadu_si512(at + kWindowReach);
  __m512i bytes = _mm512_loadu_si512(at);
  constexpr int kSecond = kLength > 1 ? 2 : 1;
  __m512i miss = textMiss(bytes, _mm512_alignr_epi8(after, before, kSecond),
                          _mm512_alignr_epi8(after, before, kLength),
                          _mm512_alignr_epi8(after, before, kLength + 1), needles);
  return Avx512Lanes(before, bytes, miss, needles);
}

// Counts the exact matches of a text of `kLength` bytes in the chunks from `from` to `to` when
// none of them holds a byte that stops the scan and the scan may count them all; returns false,
// changing nothing, otherwise.
template <std::size_t kLength>
GAGWIT_AVX512_BYTES bool countBlock(PlainScan& plain, const Avx512Needles& needles,
                                    std::size_t from, std::size_t to) {
  std::uint64_t found = 0;
  __m512i stops = _mm512_setzero_si512();
  // Two chunks a turn: GCC then overlaps them, a sixth faster than one at a time.
#pragma GCC unroll 2
  for (std::size_t i = from; i < to; i += kChunk) {
    prefetchAhead(plain.bytes + i);
    Avx512Lanes lanes = shortTextLanesAt<kLength>(plain.bytes + i, needles);
    found +=
        static_cast<std::uint64_t>(std::popcount(_mm512_testn_epi8_mask(lanes.miss, lanes.miss)));
    // A maximum, which the compiler does not merge with the and-not into one vpternlog: that
    // would chain each chunk to a copy of the last one's result.
    stops = _mm512_max_epu8(stops, _mm512_andnot_si512(lanes.before, lanes.here));
  }
  if (_mm512_test_epi8_mask(stops, stops) != 0) return false;
  std::uint64_t lastMatch = 0;
  std::size_t lastChunk = to;
  while (found != 0 && lastMatch == 0) {
    lastChunk -= kChunk;
    lastMatch = shortTextLanesAt<kLength>(plain.bytes + lastChunk, needles).masks().first;
  }
  bool crSeen = found != 0 || std::memchr(plain.bytes + from - 1, '\r', to - from) != nullptr;
  return plain.countBlock(from, found, crSeen, lastChunk, lastMatch);
}

// countBlock for the text's length, which the caller has checked is at most three.
GAGWIT_AVX512_BYTES bool countShortTextBlock(PlainScan& plain, const Avx512Needles& needles,
                                             std::size_t from, std::size_t to) {
  switch (needles.length) {
    case 1:
      return countBlock<1>(plain, needles, from, to);
    case 2:
      return countBlock<2>(plain, needles, from, to);
    default:
      return countBlock<3>(plain, needles, from, to);
  }
}

// Scans the chunks from `from` to `to` one by one, handing each one that holds a match or a byte
// that stops the scan to PlainScan::chunk; returns whether the scan ends in them, with `result`.
GAGWIT_AVX512_BYTES bool scanBlock(PlainScan& plain, const Avx512Needles& needles, std::size_t from,
                                   std::size_t to, LineScan& result) {
  bool crSeen = false;
  for (std::size_t i = from; i < to; i += kChunk) {
    prefetchAhead(plain.bytes + i);
    if (plain.tooLong(i + kChunk)) {
      result = plain.finish(plain.lineStart);
      return true;
    }
    ChunkMasks masks = lanesAt(plain.bytes + i, needles).masks();
    crSeen = crSeen || masks.crBefore != 0;
    if ((masks.bad | masks.first) == 0) continue;
    if (plain.chunk(i, masks, result)) return true;
  }
  if (crSeen) plain.lineStart = std::max(plain.lineStart, from - 1);
  return false;
}

}  // namespace

// Block by block, as the AVX2 scan goes. The loop is its own, not one shared with it: GCC then
// compiles the counting loops of both a sixth faster.
GAGWIT_AVX512_BYTES LineScan scanAvx512(PlainScan& plain, std::size_t from) {
  const Avx512Needles needles(plain.text);
  const bool exact = needles.length <= 3;
  // Every byte a chunk looks at lies before the end.
  const std::size_t reach = exact ? kWindowReach : needles.length;
  std::size_t i = from;
  while (i + kChunk + reach <= plain.end) {
    std::size_t chunks = std::min((plain.end - reach - i) / kChunk, kChunksPerLineStart);
    std::size_t blockEnd = i + chunks * kChunk;
    if (!exact || plain.tooLong(blockEnd) || !countShortTextBlock(plain, needles, i, blockEnd)) {
      LineScan result;
      if (scanBlock(plain, needles, i, blockEnd, result)) return result;
    }
    i = blockEnd;
  }
  return scanPortable(plain, i);
}

}  // namespace gagwit

#endif
