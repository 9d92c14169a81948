#ifndef GAGWIT_JOKES_CHUNK_LINES_H_
#define GAGWIT_JOKES_CHUNK_LINES_H_

// What the survey of a block of lines needs to know of each 64 bytes of it, found a few thousand
// bytes at a time with the widest vectors the processor has. In a block every line is followed by
// CR LF and holds no other CR or LF. Most chunks hold no line to look at one by one: of those only
// their lines are counted, and only the others are marked.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/byte_chunk.h"
#include "os/processor.h"

namespace gagwit {

// A chunk of a block that holds lines to look at one by one, a bit for each of its bytes, and what
// the chunks between the last one marked and this one held.
struct ChunkLines {
  std::size_t at;             // where the chunk starts in the block
  std::uint64_t lineEnds;     // the CR of each line end
  std::uint64_t lookAt;       // bytes of lines to look at one by one: the first of a line that
                              // starts with a space, a tab, an asterisk, "!" or "$", every byte
                              // other than printable ASCII and the line ends, and every "@", "|"
                              // and "%", which start codes of BBS software
  std::uint64_t lineStarts;   // the first byte of each line, or its CR where it is empty
  std::size_t lineStart;      // where the line that the chunk's first line end ends starts
  std::uint64_t linesBefore;  // the lines that ended in the chunks between
  std::uint64_t emptyBefore;  // the empty lines among them
  bool wideBefore;  // whether one of them, or the line this chunk's first line end ends, is wider
                    // than ChunkCarry::widest
};

// Where the lines stand between two chunks, and what the chunks since the last one marked held.
struct ChunkCarry {
  std::size_t widest;              // the widest line that is not wide
  std::size_t lineStart = 0;       // where the line that ends next starts, in the block
  std::uint64_t startsBefore = 1;  // line starts at the chunk's first two bytes: bits 0 and 1,
                                   // as far as markChunk knows
  std::uint64_t lines = 0;         // since the last chunk marked, as ChunkLines::linesBefore
  std::uint64_t empty = 0;
  bool wide = false;
};

// Takes the chunk at offset `at` of its block, whose CRs, LFs, line starts and byte classes are
// given, and marks it in `marked` if it holds a line to look at; says whether it did.
inline bool markLines(std::uint64_t cr, std::uint64_t lf, std::uint64_t starts, std::uint64_t lead,
                      std::uint64_t unprintable, std::size_t at, ChunkCarry& carry,
                      ChunkLines& marked) {
  std::uint64_t lookAt = (starts & lead) | (unprintable & ~(cr | lf));
  // Lines between two CRs of the chunk are shorter than a chunk; only the first can be wide.
  bool wide = (cr != 0) & (at + static_cast<std::size_t>(std::countr_zero(cr)) - carry.lineStart >
                           carry.widest);
  // Written whether marked or not, and the carry kept or cleared by a mask: which chunks hold a
  // line to look at follows no pattern a branch could learn.
  marked = {at, cr, lookAt, starts, carry.lineStart, carry.lines, carry.empty, carry.wide || wide};
  bool isMarked = lookAt != 0;
  std::uint64_t kept = static_cast<std::uint64_t>(isMarked) - 1;
  carry.lines = (carry.lines + static_cast<std::uint64_t>(std::popcount(cr))) & kept;
  carry.empty = (carry.empty + static_cast<std::uint64_t>(std::popcount(starts & cr))) & kept;
  carry.wide = (carry.wide | wide) & !isMarked;
  std::size_t next = at + 65 - static_cast<std::size_t>(std::countl_zero(cr));
  carry.lineStart = cr != 0 ? next : carry.lineStart;
  return isMarked;
}

// The same, for a chunk of which only the CRs are known: every CR of a block has an LF right
// after it, and the next line starts after that.
inline bool markChunk(std::uint64_t cr, std::uint64_t lead, std::uint64_t unprintable,
                      std::size_t at, ChunkCarry& carry, ChunkLines& marked) {
  std::uint64_t lf = cr << 1 | carry.startsBefore >> 1;
  std::uint64_t starts = cr << 2 | carry.startsBefore;
  carry.startsBefore = cr >> 62;
  return markLines(cr, lf, starts, lead, unprintable, at, carry, marked);
}

// The units this build marks chunks with, slowest first; markChunks takes the fastest of them
// that the processor has (see bestUnit).
std::span<const VectorUnit> markUnits();
// The unit markChunks takes now.
VectorUnit markUnit();

// Takes `count` chunks of 64 bytes at `bytes`, the first at offset `at` of its block, marking
// those that hold lines to look at in `marked`, in order; returns how many it marked. Unless `at`
// is 0, the byte before `bytes` is the block's byte before them.
std::size_t markChunks(const char* bytes, std::size_t at, std::size_t count, ChunkCarry& carry,
                       ChunkLines* marked);

}  // namespace gagwit

#endif  // GAGWIT_JOKES_CHUNK_LINES_H_
