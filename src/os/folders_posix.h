#ifndef GAGWIT_OS_FOLDERS_POSIX_H_
#define GAGWIT_OS_FOLDERS_POSIX_H_

// For the POSIX sources of src/os and their tests only.

namespace gagwit {

// From now on a path of several names is held name by name, as on a kernel without openat2
// (`byNames`), or through openat2 where the kernel has it (false, as a program starts): for
// tests of both.
void openFoldersByNames(bool byNames);

}  // namespace gagwit

#endif  // GAGWIT_OS_FOLDERS_POSIX_H_
