// The AVX2 line scan, for x86-64 processors that have it.

#include <bit>

#include "text/line_scan_internal.h"

#if defined(GAGWIT_X86)
#include <immintrin.h>

namespace gagwit {
namespace {

#define GAGWIT_AVX2 __attribute__((target("avx2")))

// The bytes of the text a scan looks at bit by bit: its first three, or fewer.
inline constexpr std::size_t kTextBytesSeen = 3;

// What the AVX2 scan compares the bytes with.
struct Avx2Needles {
  GAGWIT_AVX2 explicit Avx2Needles(std::string_view text)
      : length(text.size()), seen(std::min(text.size(), kTextBytesSeen)) {
    for (std::size_t k = 0; k < seen; ++k) textBytes[k] = _mm256_set1_epi8(text[k]);
    for (std::size_t k = 0; k < seen; ++k) textChars[k] = text[k];
  }

  std::size_t length;
  std::size_t seen;
  __m256i cr = _mm256_set1_epi8('\r');
  __m256i lf = _mm256_set1_epi8('\n');
  __m256i ctrlZ = _mm256_set1_epi8(kCtrlZ);
  __m256i textBytes[kTextBytesSeen];
  char textChars[kTextBytesSeen] = {};
};

// One bit per byte of a 64-byte chunk, bit i for byte i: where it is a CR, an LF, a NUL or a
// Ctrl-Z, and each of the text's first bytes.
struct ChunkBits {
  std::uint64_t cr = 0;
  std::uint64_t lf = 0;
  std::uint64_t special = 0;
  std::uint64_t text[kTextBytesSeen] = {};
};

GAGWIT_AVX2 std::uint64_t bitsOf(__m256i low, __m256i high) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(low))) |
         static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(high))) << 32;
}

GAGWIT_AVX2 std::uint64_t equalBits(__m256i low, __m256i high, __m256i byte) {
  return bitsOf(_mm256_cmpeq_epi8(low, byte), _mm256_cmpeq_epi8(high, byte));
}

// The 64 bytes at `at`, classified from two loads.
GAGWIT_AVX2 ChunkBits classify(const char* at, const Avx2Needles& needles) {
  __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32));
  ChunkBits bits;
  bits.cr = equalBits(low, high, needles.cr);
  bits.lf = equalBits(low, high, needles.lf);
  bits.special = equalBits(low, high, _mm256_setzero_si256()) | equalBits(low, high, needles.ctrlZ);
  for (std::size_t k = 0; k < needles.seen; ++k) {
    bits.text[k] = equalBits(low, high, needles.textBytes[k]);
  }
  return bits;
}

// The first bytes at `at` that a chunk's matches look past its end, classified one by one: the
// bytes after them may lie past the end of the scan.
ChunkBits classifyHead(const char* at, const Avx2Needles& needles) {
  ChunkBits bits;
  for (std::size_t i = 0; i < needles.length && i < kTextBytesSeen + 1; ++i) {
    std::uint64_t bit = std::uint64_t{1} << i;
    bits.cr |= at[i] == '\r' ? bit : 0;
    for (std::size_t k = 0; k < needles.seen; ++k)
      bits.text[k] |= at[i] == needles.textChars[k] ? bit : 0;
  }
  return bits;
}

// `bits` moved `by` (1 to 63) bytes towards the start, with the next chunk's first bytes after
// them.
inline std::uint64_t ahead(std::uint64_t bits, std::uint64_t next, std::size_t by) {
  return bits >> by | next << (64 - by);
}

// What a chunk holds for the scan, from its bits, the next chunk's and whether a CR or an LF
// ends the chunk before it.
struct ChunkView {
  std::uint64_t bad;       // NUL, Ctrl-Z, an LF that no CR precedes
  std::uint64_t match;     // where a line equal to the text may begin; exact for three bytes
  std::uint64_t crBefore;  // a CR in the byte before
};

inline ChunkView viewOf(const ChunkBits& here, const ChunkBits& next, bool crLast, bool lfLast,
                        const Avx2Needles& needles) {
  ChunkView view;
  view.crBefore = here.cr << 1 | static_cast<std::uint64_t>(crLast);
  std::uint64_t lineEndBefore = view.crBefore | here.lf << 1 | static_cast<std::uint64_t>(lfLast);
  view.bad = (here.lf & ~view.crBefore) | here.special;
  std::uint64_t match = lineEndBefore & here.text[0];
  for (std::size_t k = 1; k < needles.seen; ++k) match &= ahead(here.text[k], next.text[k], k);
  if (needles.length <= kTextBytesSeen) match &= ahead(here.cr, next.cr, needles.length);
  view.match = match;
  return view;
}

// Walks the chunks from `from` to `to`, classifying each once, and hands `visit` the view of
// each with its position; stops where `visit` returns true.
template <typename Visit>
GAGWIT_AVX2 bool walkChunks(const PlainScan& plain, const Avx2Needles& needles, std::size_t from,
                            std::size_t to, Visit visit) {
  bool crLast = plain.bytes[from - 1] == '\r';
  bool lfLast = plain.bytes[from - 1] == '\n';
  ChunkBits here = classify(plain.bytes + from, needles);
  for (std::size_t i = from; i < to; i += kChunk) {
    // The next chunk whole where it lies before the end; otherwise only the bytes a match needs.
    ChunkBits next = i + 2 * kChunk <= plain.end ? classify(plain.bytes + i + kChunk, needles)
                                                 : classifyHead(plain.bytes + i + kChunk, needles);
    if (visit(i, viewOf(here, next, crLast, lfLast, needles))) return true;
    crLast = (here.cr >> 63) != 0;
    lfLast = (here.lf >> 63) != 0;
    here = next;
  }
  return false;
}

// Counts the exact matches in the chunks from `from` to `to` when none of them holds a byte that
// stops the scan and the scan may count them all; returns false, changing nothing, otherwise.
GAGWIT_AVX2 bool countBlock(PlainScan& plain, const Avx2Needles& needles, std::size_t from,
                            std::size_t to) {
  std::uint64_t bad = 0;
  std::uint64_t crSeen = 0;
  std::uint64_t found = 0;
  std::size_t lastMatch = 0;
  walkChunks(plain, needles, from, to, [&](std::size_t at, const ChunkView& view) {
    bad |= view.bad;
    crSeen |= view.crBefore;
    found += static_cast<std::uint64_t>(std::popcount(view.match));
    if (view.match != 0)
      lastMatch = at + 63 - static_cast<std::size_t>(std::countl_zero(view.match));
    return bad != 0;
  });
  if (bad != 0 || plain.most - plain.scan.found <= found) return false;
  plain.scan.found += found;
  // A CR in the block (each match ends with one): the line being scanned starts in it, or later.
  if (crSeen != 0) plain.lineStart = std::max(plain.lineStart, from - 1);
  if (found != 0) plain.countedEnd = lastMatch + needles.length + 1;
  return true;
}

// Scans the chunks from `from` to `to` one by one, handing each one that holds a match or a byte
// that stops the scan to PlainScan::chunk; returns whether the scan ends in them, with `result`.
GAGWIT_AVX2 bool scanBlock(PlainScan& plain, const Avx2Needles& needles, std::size_t from,
                           std::size_t to, LineScan& result) {
  std::uint64_t crSeen = 0;
  bool ended = walkChunks(plain, needles, from, to, [&](std::size_t at, const ChunkView& view) {
    if (plain.tooLong(at + kChunk)) {
      result = plain.finish(plain.lineStart);
      return true;
    }
    crSeen |= view.crBefore;
    if ((view.bad | view.match) == 0) return false;
    return plain.chunk(at, ChunkMasks{view.bad, view.match, view.crBefore}, result);
  });
  if (ended) return true;
  if (crSeen != 0) plain.lineStart = std::max(plain.lineStart, from - 1);
  return false;
}

}  // namespace

// Block by block: for a text of up to three bytes a block of plain bytes is counted at once, and
// only a block with a byte that stops the scan, a line too long, or the last line the scan may
// count is looked at chunk by chunk. Each chunk of 64 bytes is classified once, from two loads;
// the lines are found by shifting its bits.
GAGWIT_AVX2 LineScan scanAvx2(PlainScan& plain, std::size_t from) {
  const Avx2Needles needles(plain.text);
  const bool exact = needles.length <= kTextBytesSeen;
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
