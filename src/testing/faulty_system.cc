#include "testing/faulty_system.h"

#include <utility>

namespace gagwit::testing {
namespace {

class FaultyReadable : public ReadableFile {
 public:
  FaultyReadable(FaultySystem& system, std::unique_ptr<ReadableFile> file)
      : system_(system), file_(std::move(file)) {}

  Error read(char* buffer, std::size_t size, std::size_t& count) override {
    if (system_.fails(SystemCall::kRead)) return system_.error();
    return file_->read(buffer, size, count);
  }
  Error status(FileStatus& status) override {
    if (system_.fails(SystemCall::kReadStatus)) return system_.error();
    return file_->status(status);
  }

 private:
  FaultySystem& system_;
  std::unique_ptr<ReadableFile> file_;
};

class FaultyWritable : public WritableFile {
 public:
  FaultyWritable(FaultySystem& system, std::unique_ptr<WritableFile> file)
      : system_(system), file_(std::move(file)) {}

  Error write(const char* bytes, std::size_t size, std::size_t& count) override {
    if (system_.fails(SystemCall::kWrite)) return system_.error();
    return file_->write(bytes, size, count);
  }
  Error sync() override {
    return system_.fails(SystemCall::kSync) ? system_.error() : file_->sync();
  }
  Error setMode(std::uint32_t mode) override {
    return system_.fails(SystemCall::kSetMode) ? system_.error() : file_->setMode(mode);
  }
  Error setOwner(std::uint32_t owner, std::uint32_t group) override {
    return system_.fails(SystemCall::kSetOwner) ? system_.error() : file_->setOwner(owner, group);
  }
  // A failing close still releases the file, as close(2) does.
  Error close() override {
    Error closed = file_->close();
    return system_.fails(SystemCall::kClose) ? system_.error() : closed;
  }

 private:
  FaultySystem& system_;
  std::unique_ptr<WritableFile> file_;
};

// Wraps what `opened` opened into `file`, when it succeeded.
template <typename Faulty, typename File>
Error wrapped(FaultySystem& system, Error opened, std::unique_ptr<File>& file) {
  if (opened == 0) file = std::make_unique<Faulty>(system, std::move(file));
  return opened;
}

}  // namespace

bool FaultySystem::fails(SystemCall call) {
  if (nth_ == 0 || call != call_ || ++calls_ != nth_) return false;
  hit_ = true;
  errno = error_;
  return true;
}

Error FaultySystem::openForReading(const std::string& name, std::unique_ptr<ReadableFile>& file) {
  if (fails(SystemCall::kOpenForReading)) return error_;
  return wrapped<FaultyReadable>(*this, SystemWrapper::openForReading(name, file), file);
}

Error FaultySystem::createNew(const std::string& name, std::unique_ptr<WritableFile>& file) {
  if (beforeFirstCreate) std::exchange(beforeFirstCreate, nullptr)();
  if (fails(SystemCall::kCreateNew)) return error_;
  return wrapped<FaultyWritable>(*this, SystemWrapper::createNew(name, file), file);
}

Error FaultySystem::openToRewrite(const std::string& name, std::unique_ptr<WritableFile>& file) {
  if (fails(SystemCall::kOpenToRewrite)) return error_;
  return wrapped<FaultyWritable>(*this, SystemWrapper::openToRewrite(name, file), file);
}

Error FaultySystem::status(const std::string& name, FileStatus& status) {
  return fails(SystemCall::kStatus) ? error_ : SystemWrapper::status(name, status);
}

Error FaultySystem::linkStatus(const std::string& name, FileStatus& status) {
  return fails(SystemCall::kLinkStatus) ? error_ : SystemWrapper::linkStatus(name, status);
}

Error FaultySystem::readLink(const std::string& name, std::string& target) {
  return fails(SystemCall::kReadLink) ? error_ : SystemWrapper::readLink(name, target);
}

Error FaultySystem::listFolder(const std::string& folder, std::vector<std::string>& names) {
  return fails(SystemCall::kListFolder) ? error_ : SystemWrapper::listFolder(folder, names);
}

Error FaultySystem::rename(const std::string& from, const std::string& to) {
  return fails(SystemCall::kRename) ? error_ : SystemWrapper::rename(from, to);
}

Error FaultySystem::link(const std::string& from, const std::string& to) {
  return fails(SystemCall::kLink) ? error_ : SystemWrapper::link(from, to);
}

Error FaultySystem::unlink(const std::string& name) {
  return fails(SystemCall::kUnlink) ? error_ : SystemWrapper::unlink(name);
}

Error FaultySystem::syncFolder(const std::string& folder) {
  return fails(SystemCall::kSyncFolder) ? error_ : SystemWrapper::syncFolder(folder);
}

Error FaultySystem::writeConsole(int stream, const char* bytes, std::size_t size,
                                 std::size_t& count) {
  if (fails(SystemCall::kWriteConsole)) return error_;
  return SystemWrapper::writeConsole(stream, bytes, size, count);
}

}  // namespace gagwit::testing
