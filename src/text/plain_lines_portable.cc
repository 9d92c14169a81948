// The portable unit that finds the plain lines, 64 bytes a step in the widest registers the build
// knows every processor of its kind to have (SSE2, NEON, or words).

#include "base/byte_chunk.h"
#include "text/plain_lines_internal.h"
#include "text/text_lines.h"

namespace gagwit {

bool plainChunksPortable(const char* bytes, std::size_t end, PlainReach& reach) {
  PlainReach local = reach;  // in registers
  bool going = true;
  while (going && local.at + kChunkBytes <= end) {
    ByteChunk chunk(bytes + local.at);
    going = takePlainChunk(chunk.equal('\r'), chunk.equal('\n'),
                           chunk.equalAny('\0', kCtrlZ, kCtrlZ), local);
  }
  reach = local;
  return going;
}

}  // namespace gagwit
