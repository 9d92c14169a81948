// The portable unit that finds the plain lines: 64 bytes a step, in words of plain C++.

#include "text/plain_lines_internal.h"

namespace gagwit {

bool plainChunksPortable(const char* bytes, std::size_t end, PlainReach& reach) {
  return plainChunksOf<WordChunk>(bytes, end, reach);
}

}  // namespace gagwit
