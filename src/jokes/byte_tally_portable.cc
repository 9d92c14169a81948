// The portable unit of the byte tally: 64 bytes a step, in words of plain C++.

#include "jokes/byte_tally_internal.h"

namespace gagwit {

std::size_t tallyChunksPortable(std::string_view bytes, std::size_t from, TallyCarry& carry,
                                ByteTally& tally) {
  return tallyChunksOf<WordChunk>(bytes, from, carry, tally);
}

}  // namespace gagwit
