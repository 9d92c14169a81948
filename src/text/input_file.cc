#include "text/input_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <utility>

#include "base/run_failure.h"

namespace gagwit {
namespace {

// How much of a file is mapped at once: enough that mapping costs little next to reading the
// bytes, little enough that a run's memory stays small whatever the file's size.
constexpr std::uint64_t kMappedWindow = 4 << 20;
static_assert(kMappedWindow % kMappingAlignment == 0);

bool mappingRegularFiles = kFilesMapped;

// The largest file mapped whole: more than any collection.
constexpr std::uint64_t kMostMappedWhole = std::uint64_t{1} << 46;

// The stamp of a file of `status`; one with no identity of its own (a device, a pipe) has device
// and inode 0.
SourceStamp stampOf(const FileStatus& status) {
  SourceStamp stamp{status.device, status.inode, status.size, status.modified, status.changed};
  if (!status.identified) stamp.device = stamp.inode = 0;
  return stamp;
}

// How many bytes a file of `status` will hand out, as far as a size hint can tell: on a 32-bit
// system a larger file is simply large.
std::size_t sizeHintOf(const FileStatus& status) {
  if (status.type != FileType::kRegular) return 0;
  std::uint64_t most = std::numeric_limits<std::size_t>::max();
  return static_cast<std::size_t>(std::min(status.size, most));
}

class FileSource : public ByteSource {
 public:
  FileSource(std::unique_ptr<ReadableFile> file, std::string name, std::size_t size,
             SourceStamp stamp, bool mapped)
      : file_(std::move(file)),
        name_(std::move(name)),
        size_(size),
        stamp_(stamp),
        mapping_(mapped) {}

  std::size_t read(char* buffer, std::size_t size) override {
    for (;;) {
      std::size_t count = 0;
      Error error = file_->read(buffer, size, count);
      if (error == 0) return count;
      if (error != EINTR) throw failure(error);
    }
  }

  std::size_t sizeHint() const override { return size_; }

  // A file unchanged since it was opened keeps the window mapped at its start, which the next
  // reading takes again; any other window is given up, as finish gives it up.
  bool rewind() override {
    FileStatus status;
    if (Error error = file_->status(status)) throw failure(error);
    SourceStamp now = stampOf(status);
    if (window_ && (windowStart_ != 0 || now != stamp_ || window_->cutShort())) dropWindow();
    stamp_ = now;
    size_ = sizeHintOf(status);
    return seek(0);
  }
  std::optional<SourceStamp> stamp() const override { return stamp_; }

  bool seek(std::uint64_t offset) override {
    if (mapping_) {
      next_ = offset;
      return true;
    }
    if (Error error = file_->seek(offset)) throw failure(error);
    return true;
  }

  // The file as it was when it was opened, a window at a time; a window is unmapped as the next
  // is mapped. Where a window cannot be mapped, the rest is read from the file.
  std::optional<std::size_t> view(const char*& bytes) override {
    if (!mapping_) return std::nullopt;
    std::uint64_t start = next_ - next_ % kMappedWindow;
    if (next_ >= stamp_.size) {
      // A file of one window keeps it, looked at, for a reading from the start again (see
      // rewind).
      if (windowStart_ != 0) dropWindow();
      checkWindow();
      return 0;
    }
    if (!window_ || start != windowStart_) {
      dropWindow();
      auto length = static_cast<std::size_t>(std::min(kMappedWindow, stamp_.size - start));
      if (file_->map(start, length, window_) != 0) {
        window_.reset();
        mapping_ = false;
        seek(next_);
        return std::nullopt;
      }
      windowStart_ = start;
    }
    auto from = static_cast<std::size_t>(next_ - start);
    bytes = window_->bytes() + from;
    next_ = start + window_->size();
    return window_->size() - from;
  }

  // The file mapped whole, where it fits the address space with room to spare.
  std::optional<std::string_view> viewWhole() override {
    if (!mapping_ || stamp_.size == 0 || stamp_.size > kMostMappedWhole) return std::nullopt;
    dropWindow();
    auto size = static_cast<std::size_t>(stamp_.size);
    if (file_->map(0, size, window_) != 0) {
      window_.reset();
      return std::nullopt;
    }
    windowStart_ = 0;
    next_ = size;  // a reader of views from here meets the end
    return std::string_view(window_->bytes(), size);
  }
  void giveBack(std::size_t from, std::size_t size) override {
    if (window_) window_->release(from, size);
  }

  void finish() override { dropWindow(); }

 private:
  RunFailure failure(Error error) const {
    return RunFailure{RunFailure::Kind::kReadFailed, name_, error};
  }

  // Unmaps the window; throws as checkWindow does.
  void dropWindow() {
    checkWindow();
    window_.reset();
  }

  // Throws where the file was cut short under the window, and the bytes it handed out were not
  // all the file's: past the new end, what a page still mapped holds reads as NUL bytes without a
  // fault, and the pages after it as zeros put in place of them.
  void checkWindow() {
    if (Error error = window_ ? windowError() : 0) {
      window_.reset();
      throw failure(error);
    }
  }

  Error windowError() {
    if (window_->cutShort()) return EIO;
    FileStatus status;
    Error error = file_->status(status);
    if (error == 0 && status.size < windowStart_ + window_->size()) error = EIO;
    return error;
  }

  std::unique_ptr<ReadableFile> file_;
  std::string name_;
  std::size_t size_;
  SourceStamp stamp_;       // as the file was when it was opened
  bool mapping_;            // bytes are handed out by mapping the file, not read
  std::uint64_t next_ = 0;  // while mapping: the offset of the next byte to hand out
  std::unique_ptr<MappedBytes> window_;
  std::uint64_t windowStart_ = 0;
};

}  // namespace

void mapRegularFiles(bool mapped) { mappingRegularFiles = mapped && kFilesMapped; }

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
  if (kind == InputKind::kRegularFile && status.type != FileType::kRegular) {
    throw fail(0);  // a device or a FIFO
  }
  // The collection, read twice by a run and whole by the check, is mapped rather than copied.
  bool mapped = kind == InputKind::kRegularFile && mappingRegularFiles;
  return std::make_unique<FileSource>(std::move(file), name, sizeHintOf(status), stampOf(status),
                                      mapped);
}

}  // namespace gagwit
