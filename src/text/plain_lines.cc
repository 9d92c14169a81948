// Which unit finds the plain lines: the fastest of its own that the processor has.

#include "text/plain_lines.h"

#include <algorithm>
#include <cstring>

#include "base/byte_chunk.h"
#include "text/plain_lines_internal.h"
#include "text/text_lines.h"

namespace gagwit {
namespace {

constexpr VectorUnit kPlainUnits[] = {
    VectorUnit::kPortable,
#if defined(GAGWIT_PLAIN_X86)
    VectorUnit::kAvx2,
    VectorUnit::kAvx512,
#endif
};

}  // namespace

std::span<const VectorUnit> plainUnits() { return kPlainUnits; }

std::size_t plainLinesEndWith(VectorUnit unit, const char* bytes, std::size_t from, std::size_t end,
                              std::size_t longest) {
  PlainReach reach{from, from, longest};
  // No byte comes before the first chunk that the vector units could look at.
  bool going = plainChunksPortable(bytes, std::min(end, from + kChunkBytes), reach);
  if (going && reach.at > from) {
    switch (unit) {
#if defined(GAGWIT_PLAIN_X86)
      case VectorUnit::kAvx512:
        going = plainChunksAvx512(bytes, end, reach);
        break;
      case VectorUnit::kAvx2:
        going = plainChunksAvx2(bytes, end, reach);
        break;
#endif
      default:
        going = plainChunksPortable(bytes, end, reach);
    }
  }
  if (going && reach.at < end) {
    // The last bytes padded with NUL bytes, which end the lines found there.
    char padded[kChunkBytes] = {};
    std::memcpy(padded, bytes + reach.at, end - reach.at);
    ByteChunk chunk(padded);
    takePlainChunk(chunk.equal('\r'), chunk.equal('\n'), chunk.equalAny('\0', kCtrlZ, kCtrlZ),
                   reach);
  }
  return reach.safe;
}

std::size_t plainLinesEnd(const char* bytes, std::size_t from, std::size_t end,
                          std::size_t longest) {
  return plainLinesEndWith(bestUnit(kPlainUnits), bytes, from, end, longest);
}

}  // namespace gagwit
