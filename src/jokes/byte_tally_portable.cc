// The portable unit of the byte tally, 64 bytes a step in the widest registers the build knows
// every processor of its kind to have (SSE2, NEON, or words).

#include "base/byte_chunk.h"
#include "base/byte_words.h"
#include "jokes/byte_tally_internal.h"
#include "text/text_lines.h"

namespace gagwit {

std::size_t tallyChunksPortable(std::string_view bytes, std::size_t from, TallyCarry& carry,
                                ByteTally& tally) {
  std::size_t at = from;
  for (; at + kChunkBytes <= bytes.size(); at += kChunkBytes) {
    ByteChunk chunk(bytes.data() + at);
    std::uint64_t lf = chunk.equal('\n');
    tallyChunk(bitCount(lf), lf, chunk.equalAny('\0', kCtrlZ, kCtrlZ), chunk.equal('*'),
               chunk.equal('%'), carry, tally);
  }
  return at;
}

}  // namespace gagwit
