#ifndef GAGWIT_TEXT_FILE_SYSTEM_H_
#define GAGWIT_TEXT_FILE_SYSTEM_H_

// The program's contact with the file system, apart from the writing of display files
// (FileOperations): finding names, opening inputs, telling whether two names mean one file, and
// what a display file's replacement needs to know of the file it replaces.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "text/byte_io.h"

namespace gagwit {

// Finds the name of the entry that `name` means, one path component at a time: an entry whose name
// matches exactly wins; otherwise the entry whose name matches when a-z and A-Z are taken as equal
// (of several, the first in byte order). Components with no match in any case stay as written.
// Where the file system itself ignores case (Windows), `name` is returned as written.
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

// What a name stands for on disk: an existing file by device and inode (volume and file index on
// Windows), a missing one by its directory's and its own last component.
struct FileIdentity {
  bool exists = false;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::string leaf;  // empty for an existing file; upper-cased where names ignore case

  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of `name`; two names have equal identities exactly when opening them would reach
// one file (symbolic and hard links included).
FileIdentity identifyFile(const std::string& name);

// The folder part of `path`: everything up to its last separator, that included; empty when the
// path has none.
std::string folderOf(const std::string& path);

// The file a name finally stands for: symbolic links followed, even to a file that is missing.
std::string followLinks(std::string path);

// What is at a path now.
enum class FileKind { kMissing, kRegular, kOther };
FileKind fileKind(const std::string& path);

// Gives the file open as `fd` the permission bits of the file `earlier`, and its owner and group
// where the system lets us. Does nothing where the system keeps no such attributes.
void keepAttributes(int fd, const std::string& earlier);

// The running process's id, to tell its temporary files from those of other runs.
std::uint64_t processId();

}  // namespace gagwit

#endif  // GAGWIT_TEXT_FILE_SYSTEM_H_
