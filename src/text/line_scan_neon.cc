// The NEON line scan, for ARM64 processors, and for 32-bit ARM processors that have NEON (this
// file is built for them with NEON; it runs only where the processor has it).

#include "text/line_scan_internal.h"

#if defined(GAGWIT_BUILD_NEON)
#include <arm_neon.h>

namespace gagwit {
namespace {

// One bit per byte of four compare results (all ones or all zeros per byte), as movemask gives
// on x86.
#if defined(__aarch64__)
std::uint64_t neonBits(uint8x16_t a, uint8x16_t b, uint8x16_t c, uint8x16_t d) {
  const uint8x16_t weights = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};
  uint8x16_t low = vpaddq_u8(vandq_u8(a, weights), vandq_u8(b, weights));
  uint8x16_t high = vpaddq_u8(vandq_u8(c, weights), vandq_u8(d, weights));
  uint8x16_t both = vpaddq_u8(low, high);
  both = vpaddq_u8(both, both);
  return vgetq_lane_u64(vreinterpretq_u64_u8(both), 0);
}

bool anySet(uint8x16_t bytes) { return vmaxvq_u8(bytes) != 0; }
#else
// The 16 bits of one compare result, from pairwise sums of its weighted bytes.
std::uint64_t neonBits16(uint8x16_t bytes) {
  const uint8x8_t weights = {1, 2, 4, 8, 16, 32, 64, 128};
  uint8x8_t low = vand_u8(vget_low_u8(bytes), weights);
  uint8x8_t high = vand_u8(vget_high_u8(bytes), weights);
  uint8x8_t sums = vpadd_u8(low, high);
  sums = vpadd_u8(sums, sums);
  sums = vpadd_u8(sums, sums);
  return vget_lane_u8(sums, 0) | static_cast<std::uint64_t>(vget_lane_u8(sums, 1)) << 8;
}

std::uint64_t neonBits(uint8x16_t a, uint8x16_t b, uint8x16_t c, uint8x16_t d) {
  return neonBits16(a) | neonBits16(b) << 16 | neonBits16(c) << 32 | neonBits16(d) << 48;
}

bool anySet(uint8x16_t bytes) {
  uint8x8_t most = vpmax_u8(vget_low_u8(bytes), vget_high_u8(bytes));
  most = vpmax_u8(most, most);
  most = vpmax_u8(most, most);
  most = vpmax_u8(most, most);
  return vget_lane_u8(most, 0) != 0;
}
#endif

ChunkMasks neonMasks(const char* bytes, char firstByte) {
  const uint8x16_t cr = vdupq_n_u8('\r');
  const uint8x16_t lf = vdupq_n_u8('\n');
  const uint8x16_t ctrlZ = vdupq_n_u8(kCtrlZ);
  const uint8x16_t first = vdupq_n_u8(static_cast<std::uint8_t>(firstByte));
  uint8x16_t crBefore[4];
  uint8x16_t bad[4];
  uint8x16_t firstHere[4];
  for (std::size_t part = 0; part < 4; ++part) {
    const auto* at = reinterpret_cast<const std::uint8_t*>(bytes + 16 * part);
    uint8x16_t here = vld1q_u8(at);
    uint8x16_t before = vld1q_u8(at - 1);
    crBefore[part] = vceqq_u8(before, cr);
    uint8x16_t loneLf = vbicq_u8(vceqq_u8(here, lf), crBefore[part]);
    bad[part] = vorrq_u8(loneLf, vorrq_u8(vceqq_u8(here, vdupq_n_u8(0)), vceqq_u8(here, ctrlZ)));
    uint8x16_t lineEndBefore = vorrq_u8(crBefore[part], vceqq_u8(before, lf));
    firstHere[part] = vandq_u8(vceqq_u8(here, first), lineEndBefore);
  }
  uint8x16_t notable = vorrq_u8(
      vorrq_u8(vorrq_u8(bad[0], bad[1]), vorrq_u8(bad[2], bad[3])),
      vorrq_u8(vorrq_u8(firstHere[0], firstHere[1]), vorrq_u8(firstHere[2], firstHere[3])));
  uint8x16_t crSeen =
      vorrq_u8(vorrq_u8(crBefore[0], crBefore[1]), vorrq_u8(crBefore[2], crBefore[3]));
  // Most chunks hold nothing but plain bytes and line ends.
  if (!anySet(notable)) return {0, 0, anySet(crSeen) ? std::uint64_t{1} : std::uint64_t{0}};
  return {neonBits(bad[0], bad[1], bad[2], bad[3]),
          neonBits(firstHere[0], firstHere[1], firstHere[2], firstHere[3]),
          neonBits(crBefore[0], crBefore[1], crBefore[2], crBefore[3])};
}

}  // namespace

LineScan scanNeon(PlainScan& plain, std::size_t from) { return scanChunks(plain, from, neonMasks); }

}  // namespace gagwit

#endif
