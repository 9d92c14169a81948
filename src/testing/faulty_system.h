#ifndef GAGWIT_TESTING_FAULTY_SYSTEM_H_
#define GAGWIT_TESTING_FAULTY_SYSTEM_H_

// For tests: the running system, except that one chosen call fails.

#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "os/system.h"

namespace gagwit::testing {

// The calls of System and of the files it opens, by kind.
enum class SystemCall {
  kOpenForReading,
  kRead,
  kReadStatus,  // ReadableFile::status
  kCreateNew,
  kOpenToRewrite,
  kWrite,
  kSync,
  kSetMode,
  kSetOwner,
  kClose,  // WritableFile::close
  kStatus,
  kLinkStatus,
  kReadLink,
  kListFolder,
  kRename,
  kLink,
  kUnlink,
  kSyncFolder,
  kWriteConsole,
};

// Forwards every call to `target`, except that the `nth` call (from 1) of kind `call` fails with
// `error` without reaching it. The files it opens are wrapped the same way, and it counts and
// fails their calls too.
class FaultySystem : public SystemWrapper {
 public:
  explicit FaultySystem(System& target = realSystem()) : SystemWrapper(target) {}
  FaultySystem(SystemCall call, int nth, Error error = EIO, System& target = realSystem())
      : SystemWrapper(target), call_(call), nth_(nth), error_(error) {}

  // Whether the failing call was reached.
  bool hit() const { return hit_; }

  // Runs `action` just before the first file is created.
  std::function<void()> beforeFirstCreate;

  // Whether the call of kind `call` now fails; counts the call.
  bool fails(SystemCall call);
  Error error() const { return error_; }

  Error openForReading(const std::string& name, std::unique_ptr<ReadableFile>& file) override;
  Error createNew(const std::string& name, std::unique_ptr<WritableFile>& file) override;
  Error openToRewrite(const std::string& name, std::unique_ptr<WritableFile>& file) override;
  Error status(const std::string& name, FileStatus& status) override;
  Error linkStatus(const std::string& name, FileStatus& status) override;
  Error readLink(const std::string& name, std::string& target) override;
  Error listFolder(const std::string& folder, std::vector<std::string>& names) override;
  Error rename(const std::string& from, const std::string& to) override;
  Error link(const std::string& from, const std::string& to) override;
  Error unlink(const std::string& name) override;
  Error syncFolder(const std::string& folder) override;
  Error writeConsole(int stream, const char* bytes, std::size_t size, std::size_t& count) override;

 private:
  SystemCall call_ = SystemCall::kOpenForReading;
  int nth_ = 0;  // 0: no call fails
  Error error_ = EIO;
  int calls_ = 0;
  bool hit_ = false;
};

}  // namespace gagwit::testing

#endif  // GAGWIT_TESTING_FAULTY_SYSTEM_H_
