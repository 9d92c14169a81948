/*
 * Carries out the System interface against the operating system itself, with an override for each
 * pure virtual function of the base. Callers reach it as a System& through realSystem(), which
 * builds one function-local static object on its first call and returns that same object
 * afterwards. The class declares no data members: an opened file, folder or lock is handed back
 * through the call's last parameter and is given up when the caller destroys it.
 */
#ifndef GAGWIT_OS_REAL_SYSTEM_H_
#define GAGWIT_OS_REAL_SYSTEM_H_

// For the sources of src/os only: the running system, whose calls are defined by concern in
// files_*.cc, process_*.cc and interrupts_*.cc, one source of each for POSIX and for Windows.

#include "os/system.h"

namespace gagwit {

// Must stay concrete: a pure virtual added to System without an override here makes the static
// object in realSystem() fail to compile.
class RealSystem final : public System {
 public:
  Error openForReading(const std::string& name, std::unique_ptr<ReadableFile>& file) override;
  Error openStandardInput(std::unique_ptr<ReadableFile>& file) override;
  Error createScratchFile(std::unique_ptr<ScratchFile>& file) override;
  Error createNew(const std::string& name, std::unique_ptr<WritableFile>& file) override;
  // Old content stays until it is overwritten or cut: writing "xy" over "abcdef" leaves "xycdef",
  // and only setLength(2) makes it "xy".
  Error openToRewrite(const std::string& name, std::unique_ptr<WritableFile>& file) override;
  Error status(const std::string& name, FileStatus& status) override;
  Error linkStatus(const std::string& name, FileStatus& status) override;
  Error readLink(const std::string& name, std::string& target) override;
  Error listFolder(const std::string& folder, std::vector<std::string>& names) override;
  Error rename(const std::string& from, const std::string& to) override;
  Error link(const std::string& from, const std::string& to) override;
  Error exchange(const std::string& from, const std::string& to) override;
  Error unlink(const std::string& name) override;
  Error syncFolder(const std::string& folder) override;
  Error writable(const std::string& name) override;
  // Releasing the lock leaves its file behind, so a second lockFile on the same name succeeds with
  // made() false.
  Error lockFile(const std::string& name, bool create, std::unique_ptr<FileLock>& lock) override;

  Error openFolder(const std::string& name, std::unique_ptr<Folder>& folder) override;
  // The new folder's name builds on that of `from`: "a" opened from "dir/" is named "dir/a/".
  Error openFolderAt(Folder& from, const std::string& path,
                     std::unique_ptr<Folder>& folder) override;
  Error statusAt(Folder& folder, const std::string& entry, FileStatus& status) override;
  Error readLinkAt(Folder& folder, const std::string& entry, std::string& target) override;
  Error listFolderAt(Folder& folder, std::vector<std::string>& names) override;
  Error openForReadingAt(Folder& folder, const std::string& entry,
                         std::unique_ptr<ReadableFile>& file) override;
  Error createNewAt(Folder& folder, const std::string& entry,
                    std::unique_ptr<WritableFile>& file) override;
  Error openToRewriteAt(Folder& folder, const std::string& entry,
                        std::unique_ptr<WritableFile>& file) override;
  Error renameAt(Folder& folder, const std::string& from, const std::string& to) override;
  Error linkAt(Folder& folder, const std::string& from, const std::string& to) override;
  Error exchangeAt(Folder& folder, const std::string& from, const std::string& to) override;
  Error unlinkAt(Folder& folder, const std::string& entry) override;
  Error writableAt(Folder& folder, const std::string& entry) override;
  Error lockFileAt(Folder& folder, const std::string& entry, bool create,
                   std::unique_ptr<FileLock>& lock) override;
  Error syncFolderAt(Folder& folder) override;

  void prepareProcess() override;
  std::uint64_t processId() override;
  std::uint32_t userId() override;
  std::vector<std::uint32_t> groupIds() override;
  std::string currentFolder() override;
  std::int64_t wallClockSeconds() override;
  // Takes the moment because daylight saving changes the offset; one hour ahead of UTC gives 3600,
  // to be added to UTC seconds.
  std::int64_t utcOffsetSeconds(std::int64_t secondsSince1970) override;
  std::uint64_t steadyMilliseconds() override;
  void pause(std::uint32_t milliseconds) override;
  Error randomBytes(void* buffer, std::size_t size) override;
  // Only false is conclusive, since a system may give an ended process's id to a new one.
  bool processRuns(std::uint64_t id) override;
  // A variable set to nothing gives an empty string, not nullopt; the value is copied out of the C
  // library's storage.
  std::optional<std::string> environment(const std::string& name) override;
  bool consoleTakesEscapes(int stream) override;
  // A short count is no failure: after 4 of 10 bytes, writeWhole calls again for the remaining 6.
  Error writeConsole(int stream, const char* bytes, std::size_t size, std::size_t& count) override;

  void handleInterruptions(InterruptHandler handler) override;
  void holdInterruptions() override;
  void releaseInterruptions() override;
  // Takes a C string because building a std::string may allocate, which a signal handler must not
  // do.
  void removeAfterInterruption(const char* name) override;
  [[noreturn]] void endAfterInterruption(int interruption) override;
};

}  // namespace gagwit

#endif  // GAGWIT_OS_REAL_SYSTEM_H_
