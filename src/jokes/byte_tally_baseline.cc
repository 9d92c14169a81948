// The baseline unit of the byte tally: 64 bytes a step, sixteen a register, in the instructions
// every processor of the build's kind has (SSE2, NEON).

#include "jokes/byte_tally_internal.h"

#if defined(GAGWIT_BUILD_BASELINE)
namespace gagwit {

std::size_t tallyChunksBaseline(std::string_view bytes, std::size_t from, TallyCarry& carry,
                                ByteTally& tally) {
  return tallyChunksOf<ByteChunk>(bytes, from, carry, tally);
}

}  // namespace gagwit
#endif
