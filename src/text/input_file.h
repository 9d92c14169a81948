#ifndef GAGWIT_TEXT_INPUT_FILE_H_
#define GAGWIT_TEXT_INPUT_FILE_H_

#include <memory>
#include <string>

#include "base/byte_io.h"
#include "os/system.h"

namespace gagwit {

// What an input must be for the run to use it.
enum class InputKind {
  kAnyFile,      // anything but a folder; read once
  kRegularFile,  // a regular file, which can be read again from its start
};

// Opens `name` (already resolved) for reading from its start, without waiting for the writer of
// a FIFO. Throws RunFailure (kOpenFailed) when it is missing, unreadable, a folder, or not of the
// kind asked for, with the system's error (0 for a file of the wrong kind). Reads from the source
// throw RunFailure (kReadFailed) naming `name`.
std::unique_ptr<ByteSource> openInput(System& system, const std::string& name, InputKind kind);

// The source of `file`, already open, as openInput makes it for `name`; a file with no identity
// of its own (a device, a pipe) has a stamp of device and inode 0.
std::unique_ptr<ByteSource> inputFrom(std::unique_ptr<ReadableFile> file, const std::string& name,
                                      InputKind kind = InputKind::kAnyFile);

// From now on a file opened as kRegularFile is read into memory (false) rather than mapped (true,
// as a program starts, where kFilesMapped): for measuring builds that compare the two.
void mapRegularFiles(bool mapped);

}  // namespace gagwit

#endif  // GAGWIT_TEXT_INPUT_FILE_H_
