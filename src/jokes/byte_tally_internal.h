#ifndef GAGWIT_JOKES_BYTE_TALLY_INTERNAL_H_
#define GAGWIT_JOKES_BYTE_TALLY_INTERNAL_H_

// The parts of the byte tally that its units share: byte_tally.cc dispatches to one unit per file,
// byte_tally_portable.cc (words), byte_tally_baseline.cc (SSE2 or NEON), byte_tally_avx2.cc and
// byte_tally_avx512.cc. Only their sources include it.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/byte_chunk.h"
#include "base/byte_words.h"
#include "base/vector_build.h"
#include "jokes/byte_tally.h"
#include "text/text_lines.h"

namespace gagwit {

// Where a tally stands between two chunks of 64 bytes.
struct TallyCarry {
  std::uint64_t lfBefore = 1;  // the byte before the chunk is an LF, or the chunk starts the piece
  std::uint64_t starBefore = 0;  // the byte before the chunk is an asterisk
};

// How a chunk adds to a tally, from the masks of its LFs (`lfCount` of them), NUL and Ctrl-Z bytes,
// asterisks and percent signs.
inline void tallyChunk(int lfCount, std::uint64_t lf, std::uint64_t stoppers, std::uint64_t stars,
                       std::uint64_t percents, TallyCarry& carry, ByteTally& tally) {
  tally.lineFeeds += static_cast<std::uint64_t>(lfCount);
  tally.stopper = tally.stopper || stoppers != 0;
  tally.starBeforeLf = tally.starBeforeLf || ((stars << 1 | carry.starBefore) & lf) != 0;
  tally.percentFirst = tally.percentFirst || ((lf << 1 | carry.lfBefore) & percents) != 0;
  carry.lfBefore = lf >> 63;
  carry.starBefore = stars >> 63;
}

// What the vector units gather over the chunks they take: they look at each chunk one byte
// earlier too, which gives them the byte before each byte, and their masks only gather.
struct TallyMasks {
  std::uint64_t lineFeeds = 0;
  std::uint64_t stoppers = 0;
  std::uint64_t starsBeforeLf = 0;
  std::uint64_t percentsFirst = 0;

  // Adds what was gathered, up to and with the byte `last`, to `tally`.
  void addTo(ByteTally& tally, TallyCarry& carry, char last) const {
    tally.lineFeeds += lineFeeds;
    tally.stopper = tally.stopper || stoppers != 0;
    tally.starBeforeLf = tally.starBeforeLf || starsBeforeLf != 0;
    tally.percentFirst = tally.percentFirst || percentsFirst != 0;
    carry = {static_cast<std::uint64_t>(last == '\n'), static_cast<std::uint64_t>(last == '*')};
  }
};

// The units: each tallies the whole chunks of bytes[from, end) into `tally` and returns where
// they end. The AVX units take chunks after a piece's first only.
using TallyChunks = std::size_t (*)(std::string_view bytes, std::size_t from, TallyCarry& carry,
                                    ByteTally& tally);

// The chunk by chunk tally of the portable and the baseline unit, in chunks of `Chunk`.
template <class Chunk>
std::size_t tallyChunksOf(std::string_view bytes, std::size_t from, TallyCarry& carry,
                          ByteTally& tally) {
  std::size_t at = from;
  for (; at + kChunkBytes <= bytes.size(); at += kChunkBytes) {
    Chunk chunk(bytes.data() + at);
    std::uint64_t lf = chunk.equal('\n');
    tallyChunk(bitCount(lf), lf, chunk.equalAny('\0', kCtrlZ, kCtrlZ), chunk.equal('*'),
               chunk.equal('%'), carry, tally);
  }
  return at;
}

std::size_t tallyChunksPortable(std::string_view bytes, std::size_t from, TallyCarry& carry,
                                ByteTally& tally);
#if defined(GAGWIT_BUILD_BASELINE)
std::size_t tallyChunksBaseline(std::string_view bytes, std::size_t from, TallyCarry& carry,
                                ByteTally& tally);
#endif
#if defined(GAGWIT_BUILD_AVX2)
std::size_t tallyChunksAvx2(std::string_view bytes, std::size_t from, TallyCarry& carry,
                            ByteTally& tally);
#endif
#if defined(GAGWIT_BUILD_AVX512)
std::size_t tallyChunksAvx512(std::string_view bytes, std::size_t from, TallyCarry& carry,
                              ByteTally& tally);
#endif

}  // namespace gagwit

#endif  // GAGWIT_JOKES_BYTE_TALLY_INTERNAL_H_
