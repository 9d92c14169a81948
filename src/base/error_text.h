#ifndef GAGWIT_BASE_ERROR_TEXT_H_
#define GAGWIT_BASE_ERROR_TEXT_H_

#include <string>

namespace gagwit {

// The system's reason for the errno value `error`, in the words of the GNU C library, the same on
// every system the program runs on: "No such file or directory" for ENOENT.
std::string errorText(int error);

}  // namespace gagwit

#endif  // GAGWIT_BASE_ERROR_TEXT_H_
