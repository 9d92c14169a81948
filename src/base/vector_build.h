#ifndef GAGWIT_BASE_VECTOR_BUILD_H_
#define GAGWIT_BASE_VECTOR_BUILD_H_

// Which vector instructions this build compiles code for: one macro for each kind. A family of
// vector code builds a unit for each kind named here that it has, and takes the fastest unit the
// processor has (os/processor.h) as it is called. The instructions every processor of the build's
// kind has (SSE2 on x86-64, NEON on ARM64) are its baseline: code that is no family's takes them
// through base/byte_chunk.h.

#if defined(__x86_64__) || defined(__i386__)
#if defined(__SSE2__)
#define GAGWIT_BUILD_SSE2 1  // every x86-64 processor has it: the baseline
#endif
// GCC for Windows aligns the stack for 16-byte vectors only: the AVX2 units keep their 32-byte
// vectors in registers (the CI's Windows stage looks for an aligned move to the stack), and no
// AVX-512 unit, which may spill its 64-byte vectors, is built there.
#define GAGWIT_BUILD_AVX2 1
#if !defined(_WIN32)
#define GAGWIT_BUILD_AVX512 1
#endif
#elif defined(__aarch64__)
#define GAGWIT_BUILD_NEON 1  // every ARM64 processor has it: the baseline
#elif defined(__arm__) && defined(__linux__)
// 32-bit ARM: NEON where the processor has it, as the system says at run time; no baseline.
#define GAGWIT_BUILD_NEON 1
#define GAGWIT_NEON_AT_RUN_TIME 1
#endif

#if defined(GAGWIT_BUILD_SSE2) || (defined(GAGWIT_BUILD_NEON) && !defined(GAGWIT_NEON_AT_RUN_TIME))
#define GAGWIT_BUILD_BASELINE 1  // SSE2 or NEON on every processor the build runs on
#endif

#endif  // GAGWIT_BASE_VECTOR_BUILD_H_
