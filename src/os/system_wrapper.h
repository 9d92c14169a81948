/*
 * Forwards the calls of a System, from file access to clocks and interruptions, to another System
 * held by reference in target_. A derived class overrides the calls it wants to change, and the
 * rest reach the target with their arguments, results and errors untouched. Calls do not pass
 * through one another here: openForReadingAt goes straight to the target's openForReadingAt, so
 * overriding openForReading alone leaves it as it was. Calls that the target makes on itself
 * likewise stay outside the derived class.
 */
#ifndef GAGWIT_OS_SYSTEM_WRAPPER_H_
#define GAGWIT_OS_SYSTEM_WRAPPER_H_

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "os/system.h"

namespace gagwit {

// A System that hands every call to `target`; derive from it to change some calls only.
class SystemWrapper : public System {
 public:
  // Binds to `target` without taking ownership, so `target` has to outlive the wrapper. The
  // binding is fixed for the wrapper's whole life.
  explicit SystemWrapper(System& target) : target_(target) {}

  // The opened file goes from the target straight into the caller's pointer and the wrapper keeps
  // no hold on it. To watch or alter reads, an override has to replace `file` after this call
  // returns.
  Error openForReading(const std::string& name, std::unique_ptr<ReadableFile>& file) override {
    return target_.openForReading(name, file);
  }
  Error openStandardInput(std::unique_ptr<ReadableFile>& file) override {
    return target_.openStandardInput(file);
  }
  Error createScratchFile(std::unique_ptr<ScratchFile>& file) override {
    return target_.createScratchFile(file);
  }
  Error createNew(const std::string& name, std::unique_ptr<WritableFile>& file) override {
    return target_.createNew(name, file);
  }
  Error openToRewrite(const std::string& name, std::unique_ptr<WritableFile>& file) override {
    return target_.openToRewrite(name, file);
  }
  Error status(const std::string& name, FileStatus& status) override {
    return target_.status(name, status);
  }
  // Separate from status: a derived class that fakes a file's status has to override both, and
  // statusAt too, to give one consistent answer.
  Error linkStatus(const std::string& name, FileStatus& status) override {
    return target_.linkStatus(name, status);
  }
  // The parameter `target` receives the text of the link, while the call itself goes to target_.
  Error readLink(const std::string& name, std::string& target) override {
    return target_.readLink(name, target);
  }
  Error listFolder(const std::string& folder, std::vector<std::string>& names) override {
    return target_.listFolder(folder, names);
  }
  Error rename(const std::string& from, const std::string& to) override {
    return target_.rename(from, to);
  }
  Error link(const std::string& from, const std::string& to) override {
    return target_.link(from, to);
  }
  Error exchange(const std::string& from, const std::string& to) override {
    return target_.exchange(from, to);
  }
  Error unlink(const std::string& name) override { return target_.unlink(name); }
  Error syncFolder(const std::string& folder) override { return target_.syncFolder(folder); }
  Error writable(const std::string& name) override { return target_.writable(name); }
  Error lockFile(const std::string& name, bool create, std::unique_ptr<FileLock>& lock) override {
    return target_.lockFile(name, create, lock);
  }
  // The Folder handed out here comes back as an argument of the *At calls below. An override that
  // returns a Folder of its own kind must also override those calls, or the target receives an
  // object it did not make.
  Error openFolder(const std::string& name, std::unique_ptr<Folder>& folder) override {
    return target_.openFolder(name, folder);
  }
  Error openFolderAt(Folder& from, const std::string& path,
                     std::unique_ptr<Folder>& folder) override {
    return target_.openFolderAt(from, path, folder);
  }
  Error statusAt(Folder& folder, const std::string& entry, FileStatus& status) override {
    return target_.statusAt(folder, entry, status);
  }
  Error readLinkAt(Folder& folder, const std::string& entry, std::string& target) override {
    return target_.readLinkAt(folder, entry, target);
  }
  Error listFolderAt(Folder& folder, std::vector<std::string>& names) override {
    return target_.listFolderAt(folder, names);
  }
  Error openForReadingAt(Folder& folder, const std::string& entry,
                         std::unique_ptr<ReadableFile>& file) override {
    return target_.openForReadingAt(folder, entry, file);
  }
  Error createNewAt(Folder& folder, const std::string& entry,
                    std::unique_ptr<WritableFile>& file) override {
    return target_.createNewAt(folder, entry, file);
  }
  Error openToRewriteAt(Folder& folder, const std::string& entry,
                        std::unique_ptr<WritableFile>& file) override {
    return target_.openToRewriteAt(folder, entry, file);
  }
  Error renameAt(Folder& folder, const std::string& from, const std::string& to) override {
    return target_.renameAt(folder, from, to);
  }
  Error linkAt(Folder& folder, const std::string& from, const std::string& to) override {
    return target_.linkAt(folder, from, to);
  }
  Error exchangeAt(Folder& folder, const std::string& from, const std::string& to) override {
    return target_.exchangeAt(folder, from, to);
  }
  Error unlinkAt(Folder& folder, const std::string& entry) override {
    return target_.unlinkAt(folder, entry);
  }
  Error writableAt(Folder& folder, const std::string& entry) override {
    return target_.writableAt(folder, entry);
  }
  Error lockFileAt(Folder& folder, const std::string& entry, bool create,
                   std::unique_ptr<FileLock>& lock) override {
    return target_.lockFileAt(folder, entry, create, lock);
  }
  Error syncFolderAt(Folder& folder) override { return target_.syncFolderAt(folder); }
  void prepareProcess() override { target_.prepareProcess(); }
  // Belongs with processRuns: an invented id returned by an override here means nothing to the
  // target's processRuns, which is asked about it unchanged.
  std::uint64_t processId() override { return target_.processId(); }
  std::uint32_t userId() override { return target_.userId(); }
  std::vector<std::uint32_t> groupIds() override { return target_.groupIds(); }
  std::string currentFolder() override { return target_.currentFolder(); }
  std::int64_t wallClockSeconds() override { return target_.wallClockSeconds(); }
  // Works on the time passed in, so an override of wallClockSeconds affects it just through that
  // argument.
  std::int64_t utcOffsetSeconds(std::int64_t secondsSince1970) override {
    return target_.utcOffsetSeconds(secondsSince1970);
  }
  // Belongs with pause: if an override of pause returns at once without moving this clock, a loop
  // that measures its wait here still lasts as long as the target's time does.
  std::uint64_t steadyMilliseconds() override { return target_.steadyMilliseconds(); }
  void pause(std::uint32_t milliseconds) override { target_.pause(milliseconds); }
  Error randomBytes(void* buffer, std::size_t size) override {
    return target_.randomBytes(buffer, size);
  }
  bool processRuns(std::uint64_t id) override { return target_.processRuns(id); }
  std::optional<std::string> environment(const std::string& name) override {
    return target_.environment(name);
  }
  bool consoleTakesEscapes(int stream) override { return target_.consoleTakesEscapes(stream); }
  // `count` is filled by the target. An override that shortens or drops the output has to set it
  // itself.
  Error writeConsole(int stream, const char* bytes, std::size_t size, std::size_t& count) override {
    return target_.writeConsole(stream, bytes, size, count);
  }
  // The handler is registered with the target as it is, so the target can call it without passing
  // through this object.
  void handleInterruptions(InterruptHandler handler) override {
    target_.handleInterruptions(handler);
  }
  void holdInterruptions() override { target_.holdInterruptions(); }
  void releaseInterruptions() override { target_.releaseInterruptions(); }
  // Passes the bare pointer on without copying the text, so whatever lifetime the target needs for
  // `name` is the caller's to provide.
  void removeAfterInterruption(const char* name) override { target_.removeAfterInterruption(name); }
  // An override must not return either: returning from a [[noreturn]] function is undefined
  // behaviour, which the abort below rules out here.
  [[noreturn]] void endAfterInterruption(int interruption) override {
    target_.endAfterInterruption(interruption);
    std::abort();  // not reached; some compilers cannot tell through the virtual call
  }

 private:
  // Not owned. Being a reference, it also leaves the class without copy assignment.
  System& target_;
};

}  // namespace gagwit

#endif  // GAGWIT_OS_SYSTEM_WRAPPER_H_
