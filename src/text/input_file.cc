#include "text/input_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <utility>

#include "base/run_failure.h"

namespace gagwit {
namespace {

class FileSource : public ByteSource {
 public:
  FileSource(std::unique_ptr<ReadableFile> file, std::string name, std::size_t size,
             SourceStamp stamp)
      : file_(std::move(file)), name_(std::move(name)), size_(size), stamp_(stamp) {}

  std::size_t read(char* buffer, std::size_t size) override {
    for (;;) {
      std::size_t count = 0;
      Error error = file_->read(buffer, size, count);
      if (error == 0) return count;
      if (error != EINTR) throw RunFailure{RunFailure::Kind::kReadFailed, name_, error};
    }
  }

  std::size_t sizeHint() const override { return size_; }
  std::optional<SourceStamp> stamp() const override { return stamp_; }

  bool seek(std::uint64_t offset) override {
    if (Error error = file_->seek(offset)) {
      throw RunFailure{RunFailure::Kind::kReadFailed, name_, error};
    }
    return true;
  }

 private:
  std::unique_ptr<ReadableFile> file_;
  std::string name_;
  std::size_t size_;
  SourceStamp stamp_;  // as the file was when it was opened
};

}  // namespace

std::unique_ptr<ByteSource> openInput(System& system, const std::string& name, InputKind kind) {
  std::unique_ptr<ReadableFile> file;
  if (Error error = retryingInterrupted([&] { return system.openForReading(name, file); })) {
    throw RunFailure{RunFailure::Kind::kOpenFailed, name, error};
  }
  return inputFrom(std::move(file), name, kind);
}

std::unique_ptr<ByteSource> inputFrom(std::unique_ptr<ReadableFile> file, const std::string& name,
                                      InputKind kind) {
  auto fail = [&](Error error) { return RunFailure{RunFailure::Kind::kOpenFailed, name, error}; };
  FileStatus status;
  if (Error error = file->status(status)) throw fail(error);
  if (status.type == FileType::kFolder) throw fail(EISDIR);
  bool regular = status.type == FileType::kRegular;
  if (kind == InputKind::kRegularFile && !regular) throw fail(0);  // a device or a FIFO
  // A hint only: on a 32-bit system a larger file is simply large.
  std::uint64_t most = std::numeric_limits<std::size_t>::max();
  auto size = static_cast<std::size_t>(regular ? std::min(status.size, most) : 0);
  SourceStamp stamp{status.device, status.inode, status.size, status.modified, status.changed};
  if (!status.identified) stamp.device = stamp.inode = 0;
  return std::make_unique<FileSource>(std::move(file), name, size, stamp);
}

}  // namespace gagwit
