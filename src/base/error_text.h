#ifndef GAGWIT_BASE_ERROR_TEXT_H_
#define GAGWIT_BASE_ERROR_TEXT_H_

#include <string>

namespace gagwit {

// The failure of a call on a file that another program holds open and will not let go of yet
// (on Windows: a reader that does not share the file's removal, a virus scanner); the call may
// succeed when made again later. It is no errno value, and POSIX never reports it.
constexpr int kHeldOpen = 0x10000;

// The failure of a run that waited too long for another run writing the same display file.
constexpr int kAnotherRun = 0x10001;

// The failure to write a FIFO or a socket as a file: a run would wait there for a reader.
constexpr int kNotAFile = 0x10002;

// What a program's own file (a lock file) must never be: a symbolic link, which another user
// could point elsewhere.
constexpr int kSymbolicLink = 0x10003;

// The failure of a step on a file that a run decided on, where the file the step met is another:
// another process put it in that file's place meanwhile.
constexpr int kReplacedWhileHeld = 0x10004;

// The system's reason for the errno value `error`, in the words of the GNU C library, the same on
// every system the program runs on: "No such file or directory" for ENOENT; for kHeldOpen,
// "another program holds the file open"; for kAnotherRun, "another run is writing it"; for
// kNotAFile, "a FIFO or a socket, not a file"; for kSymbolicLink, "a symbolic link, not a file";
// for kReplacedWhileHeld, "it was replaced while the run held it". A
// value outside the program's own list is told in the C library's words (strerror), never as a bare
// number.
std::string errorText(int error);

}  // namespace gagwit

#endif  // GAGWIT_BASE_ERROR_TEXT_H_
