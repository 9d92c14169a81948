#ifndef GAGWIT_TEXT_FAULTY_FILES_H_
#define GAGWIT_TEXT_FAULTY_FILES_H_

// For tests: file operations that fail one chosen call.

#include <cerrno>
#include <functional>
#include <string>
#include <utility>

#include "text/file_operations.h"

namespace gagwit::testing {

// The system's file operations, except that the `nth` call (from 1) of kind `call` fails with
// `error` without doing anything.
class FaultyFiles : public FileOperations {
 public:
  enum class Call { kNone, kCreateTemporary, kWrite, kFsync, kRename, kSyncFolder };

  FaultyFiles(Call call = Call::kNone, int nth = 0, int error = EIO)
      : call_(call), nth_(nth), error_(error) {}

  // Whether the failing call was reached.
  bool hit() const { return hit_; }

  // Runs `action` just before the first temporary is created.
  std::function<void()> beforeFirstCreate;

  int createNew(const std::string& path) override {
    if (beforeFirstCreate) std::exchange(beforeFirstCreate, nullptr)();
    if (fails(Call::kCreateTemporary)) return -1;
    return FileOperations::createNew(path);
  }
  ssize_t write(int fd, const char* bytes, std::size_t size) override {
    return fails(Call::kWrite) ? -1 : FileOperations::write(fd, bytes, size);
  }
  int fsync(int fd) override { return fails(Call::kFsync) ? -1 : FileOperations::fsync(fd); }
  int rename(const std::string& from, const std::string& to) override {
    return fails(Call::kRename) ? -1 : FileOperations::rename(from, to);
  }
  int syncFolder(const std::string& folder) override {
    return fails(Call::kSyncFolder) ? -1 : FileOperations::syncFolder(folder);
  }

 private:
  bool fails(Call call) {
    if (call != call_ || ++calls_ != nth_) return false;
    hit_ = true;
    errno = error_;
    return true;
  }

  Call call_;
  int nth_;
  int error_;
  int calls_ = 0;
  bool hit_ = false;
};

}  // namespace gagwit::testing

#endif  // GAGWIT_TEXT_FAULTY_FILES_H_
