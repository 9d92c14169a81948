#ifndef GAGWIT_TEXT_LINE_SCAN_INTERNAL_H_
#define GAGWIT_TEXT_LINE_SCAN_INTERNAL_H_

// The parts of the line scan that its units share: line_scan.cc dispatches to one unit per file,
// line_scan_portable.cc, line_scan_sse2.cc, line_scan_neon.cc, line_scan_avx2.cc and
// line_scan_avx512.cc. Only the
// scan's own sources include it.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/vector_build.h"
#include "text/line_scan.h"
#include "text/text_lines.h"

namespace gagwit {

// Bits for the bytes of a 64-byte chunk: `bad` for what the line reader must see itself (NUL,
// Ctrl-Z, an LF that no CR precedes), `first` for where a line equal to the text may begin (at
// least the text's first byte right after a CR or an LF), `crBefore` for a CR in the byte before.
// When `bad` and `first` are empty, `crBefore` only says whether there is one.
struct ChunkMasks {
  std::uint64_t bad;
  std::uint64_t first;
  std::uint64_t crBefore;
};

inline constexpr std::size_t kChunk = 64;

// How far ahead of the chunk it scans a vector unit asks for the bytes: a page. The processor's
// own prefetching stops at the end of each page, where each page of a mapped file would otherwise
// begin with a wait for memory: asking a page ahead took a tenth off a run on 256 MiB, 4 and 8 KiB
// measuring alike, 1 and 32 KiB less. A page not mapped yet is not fetched: a prefetch never
// faults, nor raises a signal past a file's end.
inline constexpr std::size_t kPrefetchAhead = 4096;

// Asks for the bytes kPrefetchAhead after `at`, which need not lie in the scanned bytes.
inline void prefetchAhead(const char* at) {
  __builtin_prefetch(
      reinterpret_cast<const char*>(reinterpret_cast<std::uintptr_t>(at) + kPrefetchAhead));
}

// Whether `bytes` begins with `text`; byte by byte, since the texts scanned for are a few bytes
// long and a call to memcmp would cost more than the comparison.
inline bool sameBytes(const char* bytes, std::string_view text) {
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

  PlainScan(const char* bytes, std::size_t start, std::size_t end, std::string_view text,
            std::uint64_t most)
      : bytes(bytes),
        start(start),
        end(end),
        text(text),
        most(most),
        lineStart(start),
        countedEnd(start),
        scan{start, 0} {}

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

  // Takes a block of chunks from `from` that a vector unit counted at once: `found` lines equal to
  // the text, the last of them starting at the highest bit of `lastMatch` in the chunk at
  // `lastChunk`, and whether a CR went by in it. False, changing nothing, when the scan may not
  // count them all: it must stop at the most-th.
  bool countBlock(std::size_t from, std::uint64_t found, bool crSeen, std::size_t lastChunk,
                  std::uint64_t lastMatch) {
    if (most - scan.found <= found) return false;
    scan.found += found;
    // Each match ends with a CR: the line being scanned starts in the block, or later.
    if (found != 0 || crSeen) lineStart = std::max(lineStart, from - 1);
    if (found != 0) {
      countedEnd =
          lastChunk + kChunk + text.size() - static_cast<std::size_t>(std::countl_zero(lastMatch));
    }
    return true;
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
        case Candidate::kDone:
          result = scan;
          return true;
        case Candidate::kUndecided:
          result = finish(candidateAt);
          return true;
        default:
          break;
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

// Whether the byte at `i` is one the scan handles itself: no NUL, no Ctrl-Z, no LF that no CR
// precedes.
inline bool plainAt(const char* bytes, std::size_t i, std::size_t start) {
  char byte = bytes[i];
  return byte != '\0' && byte != kCtrlZ && (byte != '\n' || (i > start && bytes[i - 1] == '\r'));
}

// Chunks between looks at whether a CR went by, which moves the start of the line being scanned.
// The start is then known to within this many chunks, far closer than the longest line.
inline constexpr std::size_t kChunksPerLineStart = 64;

// Scans byte by byte from `from` to the end.
LineScan scanPortable(PlainScan& plain, std::size_t from);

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

// The vector units scan from `from`, `plain.bytes[from - 1]` being a byte of the scan already
// looked at; the processor must have the unit.
using ScanFrom = LineScan (*)(PlainScan& plain, std::size_t from);
#if defined(GAGWIT_BUILD_SSE2)
LineScan scanSse2(PlainScan& plain, std::size_t from);
#endif
#if defined(GAGWIT_BUILD_AVX2)
LineScan scanAvx2(PlainScan& plain, std::size_t from);
#endif
#if defined(GAGWIT_BUILD_AVX512)
LineScan scanAvx512(PlainScan& plain, std::size_t from);
#endif
#if defined(GAGWIT_BUILD_NEON)
LineScan scanNeon(PlainScan& plain, std::size_t from);
#endif

}  // namespace gagwit

#endif  // GAGWIT_TEXT_LINE_SCAN_INTERNAL_H_
