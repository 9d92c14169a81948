// The AVX2 unit that finds the plain lines: a chunk in two halves of 32 bytes.

#include "text/plain_lines_internal.h"

#if defined(GAGWIT_BUILD_AVX2)
#include "base/x86_vectors.h"
#include "text/text_lines.h"

namespace gagwit {

// Each chunk is looked at one byte earlier too, which gives the byte before each byte: a chunk
// whose every CR has its LF and that holds no line too long is passed over with no more than where
// its last LF is. Others are taken as takePlainChunk takes them.

GAGWIT_AVX2 bool plainChunksAvx2(const char* bytes, std::size_t end, PlainReach& reach) {
  PlainPass pass(reach);
  while (pass.at + 64 <= end) {
    const char* chunk = bytes + pass.at;
    std::uint64_t lf = avx2Equal(chunk, '\n');
    std::uint64_t stops = avx2Equal(chunk, '\0') | avx2Equal(chunk, kCtrlZ);
    if (!pass.passes(lf, stops | (avx2Equal(chunk - 1, '\r') ^ lf)) &&
        !pass.take(bytes, avx2Equal(chunk, '\r'), lf, stops, reach)) {
      return false;
    }
  }
  return pass.end(bytes, reach);
}

}  // namespace gagwit
#endif
