// The baseline unit that marks chunks: 64 bytes a step, sixteen a register, in the instructions
// every processor of the build's kind has (SSE2, NEON).

#include "jokes/chunk_lines_internal.h"

#if defined(GAGWIT_BUILD_BASELINE)
namespace gagwit {

std::size_t markChunksBaseline(const char* bytes, std::size_t at, std::size_t count,
                               ChunkCarry& carry, ChunkLines* marked) {
  return markChunksOf<ByteChunk>(bytes, at, count, carry, marked);
}

}  // namespace gagwit
#endif
