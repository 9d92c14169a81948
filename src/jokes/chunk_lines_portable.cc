// The portable unit that marks chunks: 64 bytes a step, in words of plain C++.

#include "jokes/chunk_lines_internal.h"

namespace gagwit {

std::size_t markChunksPortable(const char* bytes, std::size_t at, std::size_t count,
                               ChunkCarry& carry, ChunkLines* marked) {
  return markChunksOf<WordChunk>(bytes, at, count, carry, marked);
}

}  // namespace gagwit
