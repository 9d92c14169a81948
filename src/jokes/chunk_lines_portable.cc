// The portable unit that marks chunks, 64 bytes a step in the widest registers the build knows
// every processor of its kind to have (SSE2, NEON, or words).

#include "jokes/chunk_lines_internal.h"

namespace gagwit {

std::size_t markChunksPortable(const char* bytes, std::size_t at, std::size_t count,
                               ChunkCarry& carried, ChunkLines* marked) {
  ChunkCarry carry = carried;  // in registers: `marked` might alias it
  std::size_t markedCount = 0;
  for (std::size_t i = 0; i < count; ++i, at += kChunkBytes) {
    ByteChunk chunk(bytes + i * kChunkBytes);
    markedCount += markChunk(chunk.equal('\r'), chunk.equalAny(' ', '\t', '*', '!', '$'),
                             chunk.unprintable() | chunk.equalAny('@', '|', '%'), at, carry,
                             marked[markedCount]);
  }
  carried = carry;
  return markedCount;
}

}  // namespace gagwit
