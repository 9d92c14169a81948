#ifndef GAGWIT_JOKES_CHUNK_LINES_H_
#define GAGWIT_JOKES_CHUNK_LINES_H_

// What the survey of a block of lines needs to know of each 64 bytes of it, found a few thousand
// bytes at a time with the widest vectors the processor has. In a block every line is followed by
// CR LF and holds no other CR or LF.

#include <bit>
#include <cstddef>
#include <cstdint>

#include "base/byte_chunk.h"

namespace gagwit {

// The lines of a 64-byte chunk of a block, a bit for each byte.
struct ChunkLines {
  std::uint64_t lineEnds;    // the CR of each line end
  std::uint64_t lookAt;      // bytes of lines to look at one by one: the first of a line that
                             // starts with a space, a tab or an asterisk, and every byte other
                             // than printable ASCII and the line ends
  std::uint64_t lineStarts;  // the first byte of each line, or its CR where it is empty
  std::size_t lineStart;     // where the line that the chunk's first line end ends starts
  std::uint32_t lineEndCount;
  bool wideLine;  // that line is wider than ChunkCarry::widest
};

// Where the lines stand between two chunks.
struct ChunkCarry {
  std::size_t widest;              // the widest line that is not wide
  std::size_t lineStart;           // where the line that ends next starts, in the block
  std::uint64_t startsBefore = 1;  // line starts at the chunk's first two bytes: bits 0 and 1
};

// The lines of the chunk whose byte classes are given, at offset `at` of its block.
inline ChunkLines chunkLines(std::uint64_t cr, std::uint64_t lead, std::uint64_t unprintable,
                             std::size_t at, ChunkCarry& carry) {
  std::uint64_t lf = cr << 1 | carry.startsBefore >> 1;
  std::uint64_t starts = cr << 2 | carry.startsBefore;
  ChunkLines lines;
  lines.lineEnds = cr;
  lines.lookAt = (starts & lead) | (unprintable & ~(cr | lf));
  lines.lineStarts = starts;
  lines.lineStart = carry.lineStart;
  lines.lineEndCount = static_cast<std::uint32_t>(std::popcount(cr));
  // Lines between two CRs of the chunk are shorter than a chunk; only the first can be wide.
  lines.wideLine =
      cr != 0 &&
      at + static_cast<std::size_t>(std::countr_zero(cr)) - carry.lineStart > carry.widest;
  if (cr != 0) carry.lineStart = at + 65 - static_cast<std::size_t>(std::countl_zero(cr));
  carry.startsBefore = cr >> 62;
  return lines;
}

// The lines of `count` chunks of 64 bytes at `bytes`, the first at offset `at` of its block, into
// `lines`.
void markChunks(const char* bytes, std::size_t at, std::size_t count, ChunkCarry& carry,
                ChunkLines* lines);

}  // namespace gagwit

#endif  // GAGWIT_JOKES_CHUNK_LINES_H_
