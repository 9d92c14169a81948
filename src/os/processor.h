#ifndef GAGWIT_OS_PROCESSOR_H_
#define GAGWIT_OS_PROCESSOR_H_

// What the processor the program runs on can do, where the build cannot know it.

namespace gagwit {

// Whether a 32-bit ARM processor has NEON, as the system says; false on any other processor.
bool armHasNeon();

}  // namespace gagwit

#endif  // GAGWIT_OS_PROCESSOR_H_
