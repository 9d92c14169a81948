#ifndef GAGWIT_OS_FILES_POSIX_INTERNAL_H_
#define GAGWIT_OS_FILES_POSIX_INTERNAL_H_

// For the POSIX sources of src/os only: the calls on files that files_posix.cc (by name) and
// folders_posix.cc (in a held folder) share, each relative to a folder's descriptor (AT_FDCWD for
// the current folder).

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "os/system.h"

namespace gagwit {

// errno, as an Error.
Error lastError();
// 0 where a call returned 0, else errno.
Error result(int returned);
// Whether `name` holds no NUL byte.
bool validName(const std::string& name);
// What `info` tells of a file.
FileStatus statusOf(const struct stat& info);

// Opens `name` in `folder` for reading, without waiting for the writer of a FIFO; `nofollow`
// refuses a symbolic link as its last part (kSymbolicLink).
Error openReadableAt(int folder, const std::string& name, bool nofollow,
                     std::unique_ptr<ReadableFile>& file);
// Creates `name` in `folder`, new, for writing, with mode 0666 less the umask.
Error createNewAt(int folder, const std::string& name, std::unique_ptr<WritableFile>& file);
// Opens the existing `name` in `folder` as System::openToRewrite does.
Error openToRewriteAt(int folder, const std::string& name, std::unique_ptr<WritableFile>& file);
// Takes the lock of `name` in `folder` as System::lockFile does.
Error lockFileAt(int folder, const std::string& name, bool create, std::unique_ptr<FileLock>& lock);
// The text of the symbolic link `name` in `folder`.
Error readLinkIn(int folder, const char* name, std::string& target);
// The entries of the folder open as `fd`, which it closes, as System::listFolder gives them.
Error listOpenFolder(int fd, std::vector<std::string>& names);

}  // namespace gagwit

#endif  // GAGWIT_OS_FILES_POSIX_INTERNAL_H_
