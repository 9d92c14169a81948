// The AVX2 line scan, for x86-64 processors that have it.

#include <cstring>

#include "text/line_scan_internal.h"

#if defined(GAGWIT_BUILD_AVX2)
#include "base/x86_vectors.h"

namespace gagwit {
namespace {

// Lanes where the 32 bytes at `bytes` are `byte`.
GAGWIT_AVX2 __m256i equal(const char* bytes, __m256i byte) {
  return _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes)), byte);
}

// What the AVX2 scan compares 32 bytes with.
struct Avx2Needles {
  GAGWIT_AVX2 explicit Avx2Needles(std::string_view text)
      : length(text.size()),
        secondAt(std::min<std::size_t>(1, text.size() - 1)),
        first(_mm256_set1_epi8(text.front())),
        second(_mm256_set1_epi8(text[secondAt])),
        last(_mm256_set1_epi8(text.back())) {}

  std::size_t length;
  std::size_t secondAt;  // where the text's second byte is compared, or its first again
  __m256i cr = _mm256_set1_epi8('\r');
  __m256i lf = _mm256_set1_epi8('\n');
  __m256i ctrlZ = _mm256_set1_epi8(kCtrlZ);
  __m256i first;
  __m256i second;
  __m256i last;
};

// The 32 bytes at `at`, one lane per byte: `crBefore` where a CR precedes, `bad` where the line
// reader must look itself (NUL, Ctrl-Z, an LF that no CR precedes), and `match` where a line equal
// to the text may begin: at a line start, with the text's first, second and last bytes and then a
// CR. For a text of up to three bytes a match is exact.
struct Avx2Lanes {
  GAGWIT_AVX2 Avx2Lanes(const char* at, const Avx2Needles& needles) {
    __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    crBefore = equal(at - 1, needles.cr);
    __m256i lineEndBefore = _mm256_or_si256(crBefore, equal(at - 1, needles.lf));
    __m256i loneLf = _mm256_andnot_si256(crBefore, _mm256_cmpeq_epi8(here, needles.lf));
    bad = _mm256_or_si256(loneLf, _mm256_or_si256(_mm256_cmpeq_epi8(here, _mm256_setzero_si256()),
                                                  _mm256_cmpeq_epi8(here, needles.ctrlZ)));
    __m256i starts = _mm256_and_si256(_mm256_cmpeq_epi8(here, needles.first),
                                      equal(at + needles.secondAt, needles.second));
    __m256i ends = _mm256_and_si256(equal(at + needles.length - 1, needles.last),
                                    equal(at + needles.length, needles.cr));
    match = _mm256_and_si256(_mm256_and_si256(lineEndBefore, starts), ends);
  }

  __m256i crBefore;
  __m256i bad;
  __m256i match;
};

// Counts the exact matches in the chunks from `from` to `to` when none of them holds a byte that
// stops the scan and the scan may count them all; returns false, changing nothing, otherwise.
GAGWIT_AVX2 bool countBlock(PlainScan& plain, const Avx2Needles& needles, std::size_t from,
                            std::size_t to) {
  __m256i counts = _mm256_setzero_si256();  // per lane: at most one match per chunk, 64 chunks
  __m256i bad = _mm256_setzero_si256();
  for (std::size_t i = from; i < to; i += kChunk) {
    prefetchAhead(plain.bytes + i);
    for (std::size_t half = 0; half < 2; ++half) {
      Avx2Lanes lanes(plain.bytes + i + 32 * half, needles);
      counts = _mm256_sub_epi8(counts, lanes.match);
      bad = _mm256_or_si256(bad, lanes.bad);
    }
  }
  if (!_mm256_testz_si256(bad, bad)) return false;
  __m256i sums = _mm256_sad_epu8(counts, _mm256_setzero_si256());
  auto found =
      static_cast<std::uint64_t>(_mm256_extract_epi64(sums, 0) + _mm256_extract_epi64(sums, 1) +
                                 _mm256_extract_epi64(sums, 2) + _mm256_extract_epi64(sums, 3));
  std::uint64_t lastMatch = 0;
  std::size_t lastChunk = to;
  while (found != 0 && lastMatch == 0) {
    lastChunk -= kChunk;
    lastMatch = avx2Bits(Avx2Lanes(plain.bytes + lastChunk, needles).match,
                         Avx2Lanes(plain.bytes + lastChunk + 32, needles).match);
  }
  bool crSeen = found != 0 || std::memchr(plain.bytes + from - 1, '\r', to - from) != nullptr;
  return plain.countBlock(from, found, crSeen, lastChunk, lastMatch);
}

// Scans the chunks from `from` to `to` one by one, handing each one that holds a match or a byte
// that stops the scan to PlainScan::chunk; returns whether the scan ends in them, with `result`.
GAGWIT_AVX2 bool scanBlock(PlainScan& plain, const Avx2Needles& needles, std::size_t from,
                           std::size_t to, LineScan& result) {
  __m256i crSeen = _mm256_setzero_si256();
  for (std::size_t i = from; i < to; i += kChunk) {
    prefetchAhead(plain.bytes + i);
    if (plain.tooLong(i + kChunk)) {
      result = plain.finish(plain.lineStart);
      return true;
    }
    Avx2Lanes low(plain.bytes + i, needles);
    Avx2Lanes high(plain.bytes + i + 32, needles);
    crSeen = _mm256_or_si256(crSeen, _mm256_or_si256(low.crBefore, high.crBefore));
    __m256i notable =
        _mm256_or_si256(_mm256_or_si256(low.bad, high.bad), _mm256_or_si256(low.match, high.match));
    if (_mm256_testz_si256(notable, notable)) continue;
    ChunkMasks masks{avx2Bits(low.bad, high.bad), avx2Bits(low.match, high.match),
                     avx2Bits(low.crBefore, high.crBefore)};
    if (plain.chunk(i, masks, result)) return true;
  }
  if (!_mm256_testz_si256(crSeen, crSeen)) plain.lineStart = std::max(plain.lineStart, from - 1);
  return false;
}

}  // namespace

// Block by block: for a text of up to three bytes a block of plain bytes is counted at once, and
// only a block with a byte that stops the scan, a line too long, or the last line the scan may
// count is looked at chunk by chunk.
GAGWIT_AVX2 LineScan scanAvx2(PlainScan& plain, std::size_t from) {
  const Avx2Needles needles(plain.text);
  const bool exact = needles.length <= 3;
  std::size_t i = from;
  // Every byte a chunk's matches look at lies before the end.
  while (i + kChunk + needles.length <= plain.end) {
    std::size_t chunks = std::min((plain.end - needles.length - i) / kChunk, kChunksPerLineStart);
    std::size_t blockEnd = i + chunks * kChunk;
    if (!exact || plain.tooLong(blockEnd) || !countBlock(plain, needles, i, blockEnd)) {
      LineScan result;
      if (scanBlock(plain, needles, i, blockEnd, result)) return result;
    }
    i = blockEnd;
  }
  return scanPortable(plain, i);
}

}  // namespace gagwit

#endif
