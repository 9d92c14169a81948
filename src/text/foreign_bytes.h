#ifndef GAGWIT_TEXT_FOREIGN_BYTES_H_
#define GAGWIT_TEXT_FOREIGN_BYTES_H_

// What the import's line reader notes of sixteen bytes at once: which end a line, and which make
// the line one to convert, clean or search for codes.

#include <cstdint>

#include "base/byte_chunk.h"
#include "text/acting_codes.h"
#include "text/text_lines.h"

namespace gagwit {

// One bit a byte, bit i for byte i.
struct ForeignMasks {
  std::uint64_t ends;     // LF, CR, Ctrl-Z
  std::uint64_t high;     // 0x80 or more
  std::uint64_t control;  // a control byte that is kept apart: below 32 but tab, ESC and the ends,
                          // and DEL
  std::uint64_t codes;    // a byte that starts a code of BBS software (kCodeLeads)
};

// The masks of the sixteen bytes at `bytes`, looked at in `Parts`.
template <class Parts = BaselineParts>
ForeignMasks foreignMasks(const char* bytes) {
  using P = Parts;
  BasicByteChunk<Parts, 16> block(bytes);
  auto ends = [](auto p) {
    return P::either(P::either(P::same(p, '\n'), P::same(p, '\r')), P::same(p, kCtrlZ));
  };
  auto control = [&ends](auto p) {
    auto kept =
        P::either(P::either(P::same(p, '\t'), P::same(p, '\x1b')), P::either(ends(p), P::high(p)));
    return P::andNot(P::odd(p), kept);
  };
  return {block.where(ends), block.high(), block.where(control), block.equalAnyIn(kCodeLeads)};
}

}  // namespace gagwit

#endif  // GAGWIT_TEXT_FOREIGN_BYTES_H_
