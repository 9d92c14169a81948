#ifndef GAGWIT_TEXT_LINE_CLEANUP_H_
#define GAGWIT_TEXT_LINE_CLEANUP_H_

// A line made fit for a caller's terminal: what a printer or a terminal would do with its
// control bytes done beforehand, and the control bytes a BBS or a terminal would act on dropped.

#include <cstdint>
#include <string>

namespace gagwit {

// What cleaning changed in lines.
struct LineCleanup {
  std::uint64_t overstrikes = 0;  // characters struck over with a backspace, made one
  std::uint64_t controls = 0;     // control bytes dropped
  std::uint64_t ctrlACodes = 0;   // Synchronet's Ctrl-A codes (Ctrl-A and the byte after it)
                                  // dropped
  std::uint64_t wwivCodes = 0;    // WWIV's Ctrl-C and Ctrl-O codes dropped
};

// Cleans the CP437 `line`, without its line end, in place: a backspace between two characters
// makes one of them, as it shows struck over ("x BS x" and "_ BS x" as x, "x BS _" as x, any other
// pair as the second); the codes of control bytes are dropped whole unless `keepControlCodes`
// (Synchronet's Ctrl-A and the byte after it, a Ctrl-A too; WWIV's Ctrl-C and a byte, Ctrl-O and
// two; the bytes after it no other control byte); every other byte below 0x20 but tab and ESC,
// and DEL, is dropped. Each change is counted in `cleanup`. Returns whether the line changed.
bool cleanLine(std::string& line, LineCleanup& cleanup, bool keepControlCodes);

}  // namespace gagwit

#endif  // GAGWIT_TEXT_LINE_CLEANUP_H_
