#ifndef GAGWIT_TEXT_POSIX_FILES_H_
#define GAGWIT_TEXT_POSIX_FILES_H_

// The program's only contact with the file system: finding names, opening inputs, creating
// outputs and telling whether two names mean one file.

#include <sys/types.h>

#include <memory>
#include <string>
#include <string_view>

#include "text/byte_io.h"

namespace gagwit {

// Finds the name of the entry that `name` means, one path component at a time: an entry whose name
// matches exactly wins; otherwise the entry whose name matches when a-z and A-Z are taken as equal
// (of several, the first in byte order). Components with no match in any case stay as written.
std::string resolveName(std::string_view name);

// What an input must be for the run to use it.
enum class InputKind {
  kAnyFile,      // anything but a directory; read once
  kRegularFile,  // a regular file, which can be read again from its start
};

// Opens `name` (already resolved) for reading from its start, without waiting for a writer of a
// FIFO. Throws RunFailure (kOpenFailed) when it is missing, unreadable, a directory, or not of
// the kind asked for.
std::unique_ptr<ByteSource> openInput(const std::string& name, InputKind kind);

// What a name stands for on disk: an existing file by device and inode, a missing one by its
// directory's device and inode and its own last component.
struct FileIdentity {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  std::string leaf;  // empty for an existing file

  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of `name`; two names have equal identities exactly when opening them would reach
// one file (symbolic and hard links included).
FileIdentity identifyFile(const std::string& name);

}  // namespace gagwit

#endif  // GAGWIT_TEXT_POSIX_FILES_H_
