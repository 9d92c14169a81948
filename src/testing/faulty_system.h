#ifndef GAGWIT_TESTING_FAULTY_SYSTEM_H_
#define GAGWIT_TESTING_FAULTY_SYSTEM_H_

// For tests: the running system, except that one chosen call fails.

#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "os/system.h"
#include "os/system_wrapper.h"

namespace gagwit::testing {

// The calls of System and of the files it opens, by kind.
enum class SystemCall {
  kOpenForReading,
  kRead,
  kReadStatus,  // ReadableFile::status
  kSeek,
  kMap,  // ReadableFile::map
  kCreateNew,
  kOpenToRewrite,
  kWrite,
  kSync,
  kSetMode,
  kSetOwner,
  kSetGroup,
  kClose,          // WritableFile::close
  kWrittenStatus,  // WritableFile::status
  kSetLength,
  kStatus,
  kLinkStatus,
  kReadLink,
  kListFolder,
  kRename,
  kLink,
  kExchange,
  kUnlink,
  kSyncFolder,
  kWritable,
  kLock,
  kWriteConsole,
  kRandomBytes,
  kOpenFolder,     // openFolder and openFolderAt
  kCreateScratch,  // createScratchFile
  kAny,            // for failCall: every call above counts
};

// The name of a kind of call, as System names it ("rename", "status").
std::string callName(SystemCall call);

// A call as FaultySystem saw it: its kind and the names it was given (for a call on an open
// file, the name it was opened by; for a call in a held folder, the folder's name and the
// entry's, so that it reads as the same call by name would).
struct CallRecord {
  SystemCall call;
  std::string name;
  std::string other = {};  // the second name of rename and link

  friend bool operator==(const CallRecord&, const CallRecord&) = default;
};

// Forwards every call to `target` and records it, except that the calls chosen by failCall fail
// without reaching it. The files it opens are wrapped the same way, and it counts, records and
// fails their calls too. Past kMostCalls calls every call fails with EIO, so that a loop that
// retries a failing call for ever ends. Its clock is its own: pause() moves it on at once, so that
// a run that waits for something waits no real time.
class FaultySystem : public SystemWrapper {
 public:
  static constexpr int kMostCalls = 100000;

  explicit FaultySystem(System& target = realSystem()) : SystemWrapper(target) {}
  FaultySystem(SystemCall call, int nth, Error error = EIO) : SystemWrapper(realSystem()) {
    failCall(call, nth, error);
  }

  // Makes the `nth` call (from 1) of kind `call` (kAny: of any kind) and the `times` - 1 calls
  // of that kind after it fail with `error`; `times` 0 fails every call from the `nth` on. Each
  // call of failCall adds such a rule; a call fails by the first rule that chooses it.
  void failCall(SystemCall call, int nth, Error error = EIO, int times = 1) {
    rules_.push_back({call, nth, error, times});
  }
  // From now on no call fails by a rule.
  void stopFailing() { rules_.clear(); }

  // Whether a call was made to fail, the kind of the first one, and whether one of kind `call`
  // was.
  bool hit() const { return !hitCalls_.empty(); }
  SystemCall hitCall() const { return hit() ? hitCalls_.front() : SystemCall::kAny; }
  const std::vector<SystemCall>& hitCalls() const { return hitCalls_; }
  bool hitOne(SystemCall call) const {
    return std::find(hitCalls_.begin(), hitCalls_.end(), call) != hitCalls_.end();
  }
  // Whether more than kMostCalls calls were made.
  bool exhausted() const { return total_ > kMostCalls; }
  // Every call, in order.
  const std::vector<CallRecord>& calls() const { return calls_; }

  // Runs before each call is made, or made to fail, with the call: a test may change the files
  // it is about to meet.
  std::function<void(const CallRecord&)> beforeCall;
  // Runs `action` just before the first file is created.
  std::function<void()> beforeFirstCreate;
  // Runs after each file mapped, with the name the file was opened by.
  std::function<void(const std::string&)> afterMap;
  // Runs after each pause, with the clock already moved on.
  std::function<void()> afterPause;
  // The milliseconds paused so far.
  std::uint64_t paused() const { return clock_; }

  // Records the call `record` and returns the error it fails with now, or 0 when it goes on to
  // the system.
  Error fails(CallRecord record);
  // Records the call `record` and fails it, or makes it: returns what `call` returns.
  template <typename Call>
  Error forward(CallRecord record, Call call) {
    if (Error error = fails(std::move(record))) return error;
    return call();
  }

  Error openForReading(const std::string& name, std::unique_ptr<ReadableFile>& file) override;
  Error createNew(const std::string& name, std::unique_ptr<WritableFile>& file) override;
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
  Error lockFile(const std::string& name, bool create, std::unique_ptr<FileLock>& lock) override;
  Error openFolder(const std::string& name, std::unique_ptr<Folder>& folder) override;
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
  Error writeConsole(int stream, const char* bytes, std::size_t size, std::size_t& count) override;
  Error randomBytes(void* buffer, std::size_t size) override;
  Error createScratchFile(std::unique_ptr<ScratchFile>& file) override;
  std::uint64_t steadyMilliseconds() override { return clock_; }
  void pause(std::uint32_t milliseconds) override;

 private:
  struct Rule {
    SystemCall call;
    int nth;
    Error error;
    int times;
    int counted = 0;  // the calls of its kind so far
  };

  std::vector<Rule> rules_;
  int total_ = 0;
  std::uint64_t clock_ = 0;
  std::vector<SystemCall> hitCalls_;  // the kinds of the calls made to fail, in order
  std::vector<CallRecord> calls_;
};

}  // namespace gagwit::testing

#endif  // GAGWIT_TESTING_FAULTY_SYSTEM_H_
