#ifndef GAGWIT_JOKES_BYTE_TALLY_H_
#define GAGWIT_JOKES_BYTE_TALLY_H_

// What the survey of a file's bytes needs to know of a piece of it before it looks closer: found
// in one pass, 64 bytes at a time, with the widest vectors the processor has.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "os/processor.h"

namespace gagwit {

// What a piece of the file holds, as far as the survey of its bytes asks before it looks closer.
struct ByteTally {
  std::uint64_t lineFeeds = 0;
  bool stopper = false;       // a NUL or a Ctrl-Z
  bool starBeforeLf = false;  // an asterisk right before an LF
  bool percentFirst = false;  // a percent sign at the start or right after an LF
};

// The tally of `bytes`.
ByteTally tallyBytes(std::string_view bytes);

// The units this build tallies bytes with, slowest first; tallyBytes takes the fastest of them
// that the processor has (see bestUnit).
std::span<const VectorUnit> tallyUnits();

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
// they end. The vector units take chunks after a piece's first only.
std::size_t tallyChunksPortable(std::string_view bytes, std::size_t from, TallyCarry& carry,
                                ByteTally& tally);
#if (defined(__x86_64__) || defined(__i386__)) && !defined(_WIN32)
#define GAGWIT_TALLY_X86 1
std::size_t tallyChunksAvx2(std::string_view bytes, std::size_t from, TallyCarry& carry,
                            ByteTally& tally);
std::size_t tallyChunksAvx512(std::string_view bytes, std::size_t from, TallyCarry& carry,
                              ByteTally& tally);
#endif

}  // namespace gagwit

#endif  // GAGWIT_JOKES_BYTE_TALLY_H_
