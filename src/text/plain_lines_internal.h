#ifndef GAGWIT_TEXT_PLAIN_LINES_INTERNAL_H_
#define GAGWIT_TEXT_PLAIN_LINES_INTERNAL_H_

// The parts of the search for plain lines that its units share: plain_lines.cc dispatches to one
// unit per file, plain_lines_portable.cc (words), plain_lines_baseline.cc (SSE2 or NEON),
// plain_lines_avx2.cc and plain_lines_avx512.cc. Only their sources include it.

#include <bit>
#include <cstddef>
#include <cstdint>

#include "base/byte_chunk.h"
#include "base/vector_build.h"
#include "text/plain_lines.h"
#include "text/text_lines.h"

namespace gagwit {

// How far the plain lines reach, from one chunk of 64 bytes to the next.
struct PlainReach {
  std::size_t at;              // where the next chunk starts
  std::size_t safe;            // right after the last CR LF found good
  std::size_t longest;         // the longest line that is not too long
  std::uint64_t crBefore = 0;  // whether the byte before the chunk is a CR
};

// Takes the chunk at reach.at whose CRs, LFs and NUL or Ctrl-Z bytes are given; false where the
// plain lines end in it or before it, at reach.safe.
inline bool takePlainChunk(std::uint64_t cr, std::uint64_t lf, std::uint64_t stoppers,
                           PlainReach& reach) {
  std::size_t at = reach.at;
  reach.at += 64;
  std::uint64_t bad = stoppers | ((cr << 1 | reach.crBefore) ^ lf);
  std::uint64_t good = bad != 0 ? lf & ((bad & -bad) - 1) : lf;
  auto after = [at](std::uint64_t lfs) {
    return at + static_cast<std::size_t>(64 - std::countl_zero(lfs));
  };
  if (cr != 0) {
    // Only the first CR of a chunk can end a line that started before it, right after the LF
    // of the last one or after an LF at the chunk's start.
    if (std::uint64_t first = good & ((cr & -cr) - 1); first != 0) reach.safe = after(first);
    if (at + static_cast<std::size_t>(std::countr_zero(cr)) - reach.safe > reach.longest) {
      return false;
    }
  }
  if (good != 0) reach.safe = after(good);
  reach.crBefore = cr >> 63;
  return bad == 0;
}

// The quick pass of the vector units, which take the chunks after the first: it knows the byte
// before each byte of a chunk and so carries nothing from one chunk to the next but where the last
// LF was.
struct PlainPass {
  std::size_t at;
  std::size_t lastLf;  // right after the last LF, all good so far
  std::size_t longest;

  explicit PlainPass(const PlainReach& reach)
      : at(reach.at), lastLf(reach.safe), longest(reach.longest) {}

  // Passes over the chunk at `at`, of those LFs and bytes that are not plain; false where it
  // holds any of the latter, or a line that started a long way back might end in it, and it must
  // be taken instead.
  bool passes(std::uint64_t lf, std::uint64_t bad) {
    if (bad != 0 || at + 64 - lastLf > longest - 64) return false;
    if (lf != 0) lastLf = at + static_cast<std::size_t>(64 - std::countl_zero(lf));
    at += 64;
    return true;
  }

  // Takes the chunk at `at` as takePlainChunk does; false where the plain lines end, at
  // reach.safe.
  bool take(const char* bytes, std::uint64_t cr, std::uint64_t lf, std::uint64_t stoppers,
            PlainReach& reach) {
    reach = {at, lastLf, longest, static_cast<std::uint64_t>(bytes[at - 1] == '\r')};
    bool going = takePlainChunk(cr, lf, stoppers, reach);
    at = reach.at;
    lastLf = reach.safe;
    return going;
  }

  // Ends the pass where the whole chunks end; true, as the lines went on.
  bool end(const char* bytes, PlainReach& reach) const {
    reach = {at, lastLf, longest, static_cast<std::uint64_t>(bytes[at - 1] == '\r')};
    return true;
  }
};

// Takes the 64 bytes of `chunk`, at reach.at, as takePlainChunk does.
template <class Chunk>
bool takePlainBytes(const Chunk& chunk, PlainReach& reach) {
  return takePlainChunk(chunk.equal('\r'), chunk.equal('\n'), chunk.equalAny('\0', kCtrlZ, kCtrlZ),
                        reach);
}

// The units: each takes the whole chunks of bytes[reach.at, end) in turn, and says whether the
// plain lines went on through all of them. The AVX units take chunks after the first only.
using PlainChunks = bool (*)(const char* bytes, std::size_t end, PlainReach& reach);

// The chunk by chunk search of the portable and the baseline unit, in chunks of `Chunk`.
template <class Chunk>
bool plainChunksOf(const char* bytes, std::size_t end, PlainReach& reach) {
  PlainReach local = reach;  // in registers
  bool going = true;
  while (going && local.at + kChunkBytes <= end)
    going = takePlainBytes(Chunk(bytes + local.at), local);
  reach = local;
  return going;
}

bool plainChunksPortable(const char* bytes, std::size_t end, PlainReach& reach);
#if defined(GAGWIT_BUILD_BASELINE)
bool plainChunksBaseline(const char* bytes, std::size_t end, PlainReach& reach);
#endif
#if defined(GAGWIT_BUILD_AVX2)
bool plainChunksAvx2(const char* bytes, std::size_t end, PlainReach& reach);
#endif
#if defined(GAGWIT_BUILD_AVX512)
bool plainChunksAvx512(const char* bytes, std::size_t end, PlainReach& reach);
#endif

}  // namespace gagwit

#endif  // GAGWIT_TEXT_PLAIN_LINES_INTERNAL_H_
