// The baseline unit that finds the plain lines: 64 bytes a step, sixteen a register, in the
// instructions every processor of the build's kind has (SSE2, NEON).

#include "text/plain_lines_internal.h"

#if defined(GAGWIT_BUILD_BASELINE)
namespace gagwit {

bool plainChunksBaseline(const char* bytes, std::size_t end, PlainReach& reach) {
  return plainChunksOf<ByteChunk>(bytes, end, reach);
}

}  // namespace gagwit
#endif
