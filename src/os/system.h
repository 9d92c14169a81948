#ifndef GAGWIT_OS_SYSTEM_H_
#define GAGWIT_OS_SYSTEM_H_

// Every call the program makes to the operating system, behind one interface so that tests can
// fake it: realSystem() is the running system, and a test derives from SystemWrapper, which
// forwards every call to another System, to fail or record just the calls it names (see
// testing/faulty_system.h). To a run, a failing console write means nothing (the screens cannot
// fail); any other failing call fails the run, with the message of the phase it is in.
//
// A call reports how it went as an Error: 0, or the errno value of its failure (ENOENT, EEXIST,
// EACCES, EINTR, ...; Windows errors are given the same values), or kHeldOpen. No call retries:
// EINTR and kHeldOpen reach the caller, which decides. A name holding a NUL byte names no file
// (ENOENT).

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error_text.h"

namespace gagwit {

// 0, an errno value, or kHeldOpen (base/error_text.h).
using Error = int;

// What is at a name: kMissing where nothing is (no status has it); kDevice for a character or
// block device (/dev/null, a terminal; NUL and CON on Windows); kOther for a FIFO or a socket.
enum class FileType { kMissing, kRegular, kFolder, kSymbolicLink, kDevice, kOther };

// What the system tells of a file.
struct FileStatus {
  FileType type = FileType::kOther;
  // Whether `device` and `inode` tell the file apart from every other one (a Windows device such
  // as NUL has no such identity).
  bool identified = true;
  std::uint64_t device = 0;  // the volume on Windows
  std::uint64_t inode = 0;   // the file index on Windows
  std::uint64_t size = 0;
  // When the file was last changed (written, renamed, given another name or another modification
  // time), in nanoseconds since 1970: no rewrite can set it back.
  std::int64_t changed = 0;
  // When its content was last written, in nanoseconds since 1970.
  std::int64_t modified = 0;
  std::uint32_t mode = 0;  // permission bits; 0 where the system keeps none
  std::uint32_t owner = 0;
  std::uint32_t group = 0;
  std::uint64_t links = 1;  // the names (hard links) the file has
};

// Whether ReadableFile::map maps files here: in a 64-bit process on POSIX. Windows reads them (a
// file mapped there cannot be cut short by others, which the sharing it is opened with allows),
// and so does a 32-bit process: its address space is small, and the guard against a file cut
// short under a mapping could not be proven there (under qemu's emulation of 32-bit ARM such a
// fault never ends).
#if defined(_WIN32)
inline constexpr bool kFilesMapped = false;
#else
inline constexpr bool kFilesMapped = sizeof(void*) >= 8;
#endif

// What every offset given to ReadableFile::map is a multiple of: a multiple of the page size of
// every system the program runs on.
inline constexpr std::uint64_t kMappingAlignment = 1 << 16;

// Whether a folder of permission bits `mode` is shared the way /tmp is: sticky, and others may
// write it.
inline bool sharedByAll(std::uint32_t mode) { return (mode & 01002) == 01002; }

// Bytes of a file mapped into memory, read-only; unmapped when destroyed.
class MappedBytes {
 public:
  virtual ~MappedBytes() = default;
  // The bytes mapped: the file's own, shared, so that a change to the file shows in them (see
  // cutShort).
  virtual const char* bytes() const = 0;
  virtual std::size_t size() const = 0;
  // Whether the file was cut short under the mapping since it was made: the bytes past its new
  // end, which the system can no longer give, read as NUL bytes, and are not the file's.
  virtual bool cutShort() const = 0;
  // Gives back the memory that bytes [from, from + size) take, which are read no more for now:
  // reading them again maps them anew. Safe to call from any thread.
  virtual void release(std::size_t /*from*/, std::size_t /*size*/) const {}
};

// A file open for reading; closed when destroyed.
class ReadableFile {
 public:
  virtual ~ReadableFile() = default;
  // Maps `size` bytes of the file from byte `offset`, a multiple of kMappingAlignment, into
  // memory for reading, without copying them; a file cut short since reads as MappedBytes says.
  // ENODEV where the file cannot be mapped (a system or file system that cannot, or a file
  // opened by a fake).
  virtual Error map(std::uint64_t /*offset*/, std::size_t /*size*/,
                    std::unique_ptr<MappedBytes>& /*mapped*/) {
    return ENODEV;
  }
  // Reads up to `size` bytes into `buffer` and sets `count` to how many; 0 is the end of the file.
  virtual Error read(char* buffer, std::size_t size, std::size_t& count) = 0;
  // What the open file is.
  virtual Error status(FileStatus& status) = 0;
  // Makes the next read start at byte `offset` from the file's start.
  virtual Error seek(std::uint64_t offset) = 0;
};

// A nameless file of the process's own, readable and writable by it alone, which the system
// removes when it is closed, however the process ends.
class ScratchFile : public ReadableFile {
 public:
  // Writes up to `size` bytes at the end of what was written and sets `count` to how many were.
  // REQUIRES: no read or seek since the first write.
  virtual Error write(const char* bytes, std::size_t size, std::size_t& count) = 0;
};

// A file open for writing; closed, with any failure ignored, when destroyed unclosed.
class WritableFile {
 public:
  virtual ~WritableFile() = default;
  // Writes up to `size` bytes and sets `count` to how many were written.
  virtual Error write(const char* bytes, std::size_t size, std::size_t& count) = 0;
  // Makes what was written durable; EINVAL or ENOTSUP where the file cannot be synced (a device).
  virtual Error sync() = 0;
  // What the open file is.
  virtual Error status(FileStatus& status) = 0;
  // Makes the file `size` bytes long, cutting off what lies past them.
  virtual Error setLength(std::uint64_t size) = 0;
  // Sets the permission bits; does nothing where the system keeps none.
  virtual Error setMode(std::uint32_t mode) = 0;
  // Sets the owner, or the group; does nothing where the system keeps none.
  virtual Error setOwner(std::uint32_t owner) = 0;
  virtual Error setGroup(std::uint32_t group) = 0;
  // REQUIRES: close() has not been called.
  virtual Error close() = 0;
};

// A folder held open (a descriptor on POSIX; on Windows a handle that lets no one rename or
// remove it), to act in: what the System's calls on a held folder find, make, rename and remove
// are in this folder, whatever has been put in the place of its name, or of the folders on its
// way, since it was opened. Made only by System::openFolder and openFolderAt, and used only with
// the System that made it (or one that hands its calls on to that one).
class Folder {
 public:
  explicit Folder(std::string name) : name_(std::move(name)) {}
  virtual ~Folder() = default;
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  // The folder's name as it was reached, with a separator at its end ("" for the current
  // folder): for messages, and for the names of files in it (name() + entry).
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

// An exclusive lock on a file, held until it is destroyed or the process ends, however it ends.
class FileLock {
 public:
  virtual ~FileLock() = default;
  // Whether the lock's file was made for it.
  virtual bool made() const { return false; }
  // Gives the lock's file the group `group`, then the owner `owner`, each where the system lets
  // this process; does nothing where the system keeps no owners.
  virtual void giveTo(std::uint32_t owner, std::uint32_t group) {
    (void)owner;
    (void)group;
  }
};

class System {
 public:
  virtual ~System() = default;

  // Files and folders. A folder name "" is the current folder.

  // Opens `name` for reading from its start, without waiting for the writer of a FIFO; others
  // may go on writing, renaming and removing it.
  virtual Error openForReading(const std::string& name, std::unique_ptr<ReadableFile>& file) = 0;
  // Opens the process's standard input for reading from where it stands.
  virtual Error openStandardInput(std::unique_ptr<ReadableFile>& file) = 0;
  // Makes a scratch file in the system's folder for temporary files (TMPDIR, else /tmp; on
  // Windows the user's TEMP).
  virtual Error createScratchFile(std::unique_ptr<ScratchFile>& file) = 0;
  // Creates `name`, which must not exist yet (EEXIST), for writing, with mode 0666 less the umask.
  // Other processes may read it, and it can be removed while it is open.
  virtual Error createNew(const std::string& name, std::unique_ptr<WritableFile>& file) = 0;
  // Opens the existing `name` for writing as it is, neither emptied nor made, and never through a
  // symbolic link as its last part (kSymbolicLink; on Windows a reparse point), without waiting
  // for a reader of a FIFO: kNotAFile for a FIFO or a socket, whatever the name stood for before.
  // Writes start at the file's start.
  virtual Error openToRewrite(const std::string& name, std::unique_ptr<WritableFile>& file) = 0;
  // What `name` stands for, symbolic links followed.
  virtual Error status(const std::string& name, FileStatus& status) = 0;
  // What `name` is itself: a symbolic link is not followed.
  virtual Error linkStatus(const std::string& name, FileStatus& status) = 0;
  // The text of the symbolic link `name`.
  virtual Error readLink(const std::string& name, std::string& target) = 0;
  // The names of the entries of `folder`, "." and ".." left out, in no particular order.
  virtual Error listFolder(const std::string& folder, std::vector<std::string>& names) = 0;
  // Renames `from` to `to`, replacing the file `to` names, in one step.
  virtual Error rename(const std::string& from, const std::string& to) = 0;
  // Gives the file `from` the second name `to`; EEXIST when that is taken.
  virtual Error link(const std::string& from, const std::string& to) = 0;
  // Swaps the files `from` and `to`, both existing, in one step; EINVAL, ENOSYS or ENOTSUP where
  // the system or the file system cannot.
  virtual Error exchange(const std::string& from, const std::string& to) = 0;
  virtual Error unlink(const std::string& name) = 0;
  // Makes the renames into `folder` durable.
  virtual Error syncFolder(const std::string& folder) = 0;
  // Whether this process may write the file `name`, or create files in the folder `name`;
  // nothing is opened or changed. In a held folder (writableAt), also EPERM for a file or folder
  // marked append-only or immutable, where the system tells.
  virtual Error writable(const std::string& name) = 0;
  // Takes an exclusive lock on the file `name` without waiting: EWOULDBLOCK while another process
  // holds one. With `create` a missing file is made, new (never through a link, and never one
  // that appeared meanwhile), with mode 0640 whatever the umask, and left there; the lock needs
  // no right to write the file. The file is never followed as a symbolic link (kSymbolicLink;
  // on Windows a reparse point) and must be a regular file (EISDIR for a folder, kNotAFile for a
  // FIFO or a socket).
  virtual Error lockFile(const std::string& name, bool create, std::unique_ptr<FileLock>& lock) = 0;

  // Files in a held folder: `entry` is a name in the folder, without separator, and "" is the
  // folder itself. No symbolic link in the folder is followed by these calls; where the entry
  // opened is one, the call fails with kSymbolicLink (on Windows: a reparse point).

  // Holds the folder `name`: "" for the current folder, a root ("/"; on Windows a drive's "C:\"
  // or a share's "\\server\share\"), or a path from either that leads through no symbolic
  // link (kSymbolicLink where one is, or might be, as openFolderAt says; on Windows only the
  // last name is looked at).
  virtual Error openFolder(const std::string& name, std::unique_ptr<Folder>& folder) = 0;
  // Holds the folder that `path` (one or more names, separated, without a root) leads to from
  // `from`, following no symbolic link on the way (kSymbolicLink where one is, or might be; the
  // caller then goes a name at a time to find it); ENOTDIR where a name is no folder.
  virtual Error openFolderAt(Folder& from, const std::string& path,
                             std::unique_ptr<Folder>& folder) = 0;
  // What `entry` is itself; "" is the folder.
  virtual Error statusAt(Folder& folder, const std::string& entry, FileStatus& status) = 0;
  // The text of the symbolic link `entry`.
  virtual Error readLinkAt(Folder& folder, const std::string& entry, std::string& target) = 0;
  // The entries of the folder, as listFolder gives them.
  virtual Error listFolderAt(Folder& folder, std::vector<std::string>& names) = 0;
  // openForReading, createNew, openToRewrite, rename, link, exchange, unlink, writable and
  // lockFile, in the folder.
  virtual Error openForReadingAt(Folder& folder, const std::string& entry,
                                 std::unique_ptr<ReadableFile>& file) = 0;
  virtual Error createNewAt(Folder& folder, const std::string& entry,
                            std::unique_ptr<WritableFile>& file) = 0;
  virtual Error openToRewriteAt(Folder& folder, const std::string& entry,
                                std::unique_ptr<WritableFile>& file) = 0;
  virtual Error renameAt(Folder& folder, const std::string& from, const std::string& to) = 0;
  virtual Error linkAt(Folder& folder, const std::string& from, const std::string& to) = 0;
  virtual Error exchangeAt(Folder& folder, const std::string& from, const std::string& to) = 0;
  virtual Error unlinkAt(Folder& folder, const std::string& entry) = 0;
  virtual Error writableAt(Folder& folder, const std::string& entry) = 0;
  virtual Error lockFileAt(Folder& folder, const std::string& entry, bool create,
                           std::unique_ptr<FileLock>& lock) = 0;
  // Makes the renames in the folder durable.
  virtual Error syncFolderAt(Folder& folder) = 0;

  // The process.

  // Readies the process for a run: a closed standard stream is opened on the null device, so that
  // no display file can take its place; a reader that leaves a pipe no longer ends the process;
  // the standard streams pass bytes unchanged.
  virtual void prepareProcess() = 0;
  // The process's id, to tell its temporary files from those of other runs.
  virtual std::uint64_t processId() = 0;
  // The user the process acts as (its effective user id), to compare with the owners of files; 0
  // where the system keeps no owners.
  virtual std::uint32_t userId() = 0;
  // The groups the process acts in, to which it may give a file of its own: its effective group,
  // then its supplementary groups; none where the system keeps no owners.
  virtual std::vector<std::uint32_t> groupIds() = 0;
  // The current folder, from which relative names are looked up; empty where the system will not
  // say.
  virtual std::string currentFolder() = 0;
  // The time now, in seconds since 1970.
  virtual std::int64_t wallClockSeconds() = 0;
  // How far the local time is ahead of UTC at `secondsSince1970`, in seconds; 0 where the system
  // will not say.
  virtual std::int64_t utcOffsetSeconds(std::int64_t secondsSince1970) = 0;
  // Milliseconds on a clock that only goes forward, from some start of its own.
  virtual std::uint64_t steadyMilliseconds() = 0;
  // Waits for about `milliseconds` on that clock.
  virtual void pause(std::uint32_t milliseconds) = 0;
  // Whether the process `id` may still run: true where it runs, and where the system will not
  // say.
  virtual bool processRuns(std::uint64_t id) = 0;
  // Fills `buffer` with `size` bytes from the system's random source.
  virtual Error randomBytes(void* buffer, std::size_t size) = 0;
  // The value of the environment variable `name`, or nothing when it is not set.
  virtual std::optional<std::string> environment(const std::string& name) = 0;

  // The console: standard output (1) and standard error (2).

  // Whether `stream` is a terminal that shows escape sequences. On Windows this turns them on
  // for a console that can show them, until the process ends.
  virtual bool consoleTakesEscapes(int stream) = 0;
  // Writes up to `size` bytes to `stream` and sets `count` to how many were written.
  virtual Error writeConsole(int stream, const char* bytes, std::size_t size,
                             std::size_t& count) = 0;

  // Interruptions: SIGINT, SIGTERM and SIGHUP; on Windows Ctrl-C, Ctrl-Break and the closing of
  // the console.

  // A function the system calls on an interruption, with the interruptions held; it gets the
  // signal's number (the console event's on Windows) and must end the process.
  using InterruptHandler = void (*)(int interruption);
  // From now on `handler` takes every interruption that the process does not ignore; with null,
  // the handlers that were there before take them again.
  virtual void handleInterruptions(InterruptHandler handler) = 0;
  // Holds interruptions back until releaseInterruptions(), which lets them take effect.
  // REQUIRES: not held already.
  virtual void holdInterruptions() = 0;
  virtual void releaseInterruptions() = 0;
  // For an InterruptHandler: removes `name`, as a signal handler may. writeConsole may be called
  // from a handler too.
  virtual void removeAfterInterruption(const char* name) = 0;
  // For an InterruptHandler: ends the process as `interruption` does by default, as a signal
  // handler may: killed by the signal; on Windows with STATUS_CONTROL_C_EXIT.
  [[noreturn]] virtual void endAfterInterruption(int interruption) = 0;
};

// The running system.
System& realSystem();

// Makes `call` again for as long as it fails with EINTR, and returns how it went then.
template <typename Call>
Error retryingInterrupted(Call call) {
  for (;;) {
    Error error = call();
    if (error != EINTR) return error;
  }
}

// Writes all `size` bytes at `bytes` with `write`, a call (bytes, size, count) that writes up to
// `size` of them and sets `count` to how many, made again for the rest and where it fails with
// EINTR; returns how it went: the first other failure, or EIO where a write takes no byte.
template <typename Write>
Error writeWhole(const char* bytes, std::size_t size, Write write) {
  while (size > 0) {
    std::size_t count = 0;
    Error error = write(bytes, size, count);
    if (error == EINTR) continue;
    if (error != 0) return error;
    if (count == 0) return EIO;
    bytes += count;
    size -= count;
  }
  return 0;
}

}  // namespace gagwit

#endif  // GAGWIT_OS_SYSTEM_H_
