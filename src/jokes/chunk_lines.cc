// Which unit marks the chunks: the one the line scan takes, where the survey has one of its kind.

#include "jokes/chunk_lines.h"

#include "jokes/chunk_lines_internal.h"
#include "text/line_scan.h"

namespace gagwit {

void markChunksPortable(const char* bytes, std::size_t at, std::size_t count, ChunkCarry& carried,
                        ChunkLines* lines) {
  ChunkCarry carry = carried;  // in registers: `lines` might alias it
  for (std::size_t i = 0; i < count; ++i, at += kChunkBytes) {
    ByteChunk chunk(bytes + i * kChunkBytes);
    lines[i] = chunkLines(chunk.equal('\r'), chunk.equalAny(' ', '\t', '*'), chunk.unprintable(),
                          at, carry);
  }
  carried = carry;
}

void markChunks(const char* bytes, std::size_t at, std::size_t count, ChunkCarry& carry,
                ChunkLines* lines) {
  switch (scanUnit()) {
#if defined(GAGWIT_SURVEY_X86)
    case ScanUnit::kAvx512:
      return markChunksAvx512(bytes, at, count, carry, lines);
    case ScanUnit::kAvx2:
      return markChunksAvx2(bytes, at, count, carry, lines);
#endif
    default:
      return markChunksPortable(bytes, at, count, carry, lines);
  }
}

}  // namespace gagwit
