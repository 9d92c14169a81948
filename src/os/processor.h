#ifndef GAGWIT_OS_PROCESSOR_H_
#define GAGWIT_OS_PROCESSOR_H_

// What the processor the program runs on can do, where the build cannot know it.

namespace gagwit {

// Whether a 32-bit ARM processor has NEON, as the system says; false on any other processor.
bool armHasNeon();

// The x86 vector instructions that the line scan may take: those the processor has and whose
// registers the system saves. All false on any other processor.
struct X86Vectors {
  bool avx2 = false;         // AVX2, and POPCNT, which every processor with AVX2 has
  bool avx512Bytes = false;  // AVX512BW, VL and VBMI, and the above
};

// What this processor has, as the C library found it when the program started, where it can
// tell (asking the processor itself is slow in a virtual machine).
X86Vectors x86Vectors();

}  // namespace gagwit

#endif  // GAGWIT_OS_PROCESSOR_H_
