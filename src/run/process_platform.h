#ifndef GAGWIT_RUN_PROCESS_PLATFORM_H_
#define GAGWIT_RUN_PROCESS_PLATFORM_H_

// What a run needs of the process around it: its standard streams, the terminal and the clock.

#include <cstdint>

namespace gagwit {

// Readies the process for a run: a closed standard stream is reopened on /dev/null (NUL on
// Windows), so that no display file can take its place; a reader that goes away from a pipe no
// longer ends the process (SIGPIPE ignored); on Windows the standard streams pass bytes unchanged.
void prepareProcess();

// Whether escape sequences may go to the console stream `fd`: it is a terminal (on Windows a
// console that takes virtual-terminal sequences, which this turns on), NO_COLOR is unset or
// empty, and TERM is not "dumb".
bool consoleTakesEscapes(int fd);

// The local time of day as hundredths of a second since midnight, 0 to 8639999.
std::uint64_t centisecondsSinceMidnight();

}  // namespace gagwit

#endif  // GAGWIT_RUN_PROCESS_PLATFORM_H_
