#include "testing/faulty_system.h"

#include <iterator>
#include <utility>

namespace gagwit::testing {
namespace {

class FaultyReadable : public ReadableFile {
 public:
  FaultyReadable(FaultySystem& system, std::string name, std::unique_ptr<ReadableFile> file)
      : system_(system), name_(std::move(name)), file_(std::move(file)) {}

  Error read(char* buffer, std::size_t size, std::size_t& count) override {
    if (Error error = system_.fails({SystemCall::kRead, name_})) return error;
    return file_->read(buffer, size, count);
  }
  Error status(FileStatus& status) override {
    if (Error error = system_.fails({SystemCall::kReadStatus, name_})) return error;
    return file_->status(status);
  }
  Error seek(std::uint64_t offset) override {
    if (Error error = system_.fails({SystemCall::kSeek, name_})) return error;
    return file_->seek(offset);
  }

 private:
  FaultySystem& system_;
  std::string name_;
  std::unique_ptr<ReadableFile> file_;
};

class FaultyWritable : public WritableFile {
 public:
  FaultyWritable(FaultySystem& system, std::string name, std::unique_ptr<WritableFile> file)
      : system_(system), name_(std::move(name)), file_(std::move(file)) {}

  Error write(const char* bytes, std::size_t size, std::size_t& count) override {
    if (Error error = system_.fails({SystemCall::kWrite, name_})) return error;
    return file_->write(bytes, size, count);
  }
  Error sync() override {
    if (Error error = system_.fails({SystemCall::kSync, name_})) return error;
    return file_->sync();
  }
  Error setMode(std::uint32_t mode) override {
    if (Error error = system_.fails({SystemCall::kSetMode, name_})) return error;
    return file_->setMode(mode);
  }
  Error setOwner(std::uint32_t owner, std::uint32_t group) override {
    if (Error error = system_.fails({SystemCall::kSetOwner, name_})) return error;
    return file_->setOwner(owner, group);
  }
  // A failing close still releases the file, as close(2) does.
  Error close() override {
    Error closed = file_->close();
    Error error = system_.fails({SystemCall::kClose, name_});
    return error != 0 ? error : closed;
  }

 private:
  FaultySystem& system_;
  std::string name_;
  std::unique_ptr<WritableFile> file_;
};

// Wraps what was opened as `name` into `file`, when `opened` says it was.
template <typename Faulty, typename File>
Error wrapped(FaultySystem& system, const std::string& name, Error opened,
              std::unique_ptr<File>& file) {
  if (opened == 0) file = std::make_unique<Faulty>(system, name, std::move(file));
  return opened;
}

}  // namespace

std::string callName(SystemCall call) {
  static const char* const kNames[] = {"openForReading", "read",         "ReadableFile::status",
                                       "seek",           "createNew",    "openToRewrite",
                                       "write",          "sync",         "setMode",
                                       "setOwner",       "close",        "status",
                                       "linkStatus",     "readLink",     "listFolder",
                                       "rename",         "link",         "unlink",
                                       "syncFolder",     "writeConsole", "randomBytes",
                                       "any call"};
  static_assert(std::size(kNames) == static_cast<std::size_t>(SystemCall::kAny) + 1);
  return kNames[static_cast<std::size_t>(call)];
}

void FaultySystem::pause(std::uint32_t milliseconds) {
  clock_ += milliseconds;
  if (afterPause) afterPause();
}

Error FaultySystem::fails(CallRecord record) {
  SystemCall call = record.call;
  calls_.push_back(std::move(record));
  if (++total_ > kMostCalls) return EIO;
  Error failure = 0;
  for (Rule& rule : rules_) {
    if (rule.call != SystemCall::kAny && call != rule.call) continue;
    int counted = ++rule.counted;
    bool chosen = counted >= rule.nth && (rule.times == 0 || counted < rule.nth + rule.times);
    if (chosen && failure == 0) failure = rule.error;
  }
  if (failure != 0) hitCalls_.push_back(call);
  return failure;
}

Error FaultySystem::openForReading(const std::string& name, std::unique_ptr<ReadableFile>& file) {
  if (Error error = fails({SystemCall::kOpenForReading, name})) return error;
  return wrapped<FaultyReadable>(*this, name, SystemWrapper::openForReading(name, file), file);
}

Error FaultySystem::createNew(const std::string& name, std::unique_ptr<WritableFile>& file) {
  if (beforeFirstCreate) std::exchange(beforeFirstCreate, nullptr)();
  if (Error error = fails({SystemCall::kCreateNew, name})) return error;
  return wrapped<FaultyWritable>(*this, name, SystemWrapper::createNew(name, file), file);
}

Error FaultySystem::openToRewrite(const std::string& name, std::unique_ptr<WritableFile>& file) {
  if (Error error = fails({SystemCall::kOpenToRewrite, name})) return error;
  return wrapped<FaultyWritable>(*this, name, SystemWrapper::openToRewrite(name, file), file);
}

Error FaultySystem::status(const std::string& name, FileStatus& status) {
  if (Error error = fails({SystemCall::kStatus, name})) return error;
  return SystemWrapper::status(name, status);
}

Error FaultySystem::linkStatus(const std::string& name, FileStatus& status) {
  if (Error error = fails({SystemCall::kLinkStatus, name})) return error;
  return SystemWrapper::linkStatus(name, status);
}

Error FaultySystem::readLink(const std::string& name, std::string& target) {
  if (Error error = fails({SystemCall::kReadLink, name})) return error;
  return SystemWrapper::readLink(name, target);
}

Error FaultySystem::listFolder(const std::string& folder, std::vector<std::string>& names) {
  if (Error error = fails({SystemCall::kListFolder, folder})) return error;
  return SystemWrapper::listFolder(folder, names);
}

Error FaultySystem::rename(const std::string& from, const std::string& to) {
  if (Error error = fails({SystemCall::kRename, from, to})) return error;
  return SystemWrapper::rename(from, to);
}

Error FaultySystem::link(const std::string& from, const std::string& to) {
  if (Error error = fails({SystemCall::kLink, from, to})) return error;
  return SystemWrapper::link(from, to);
}

Error FaultySystem::unlink(const std::string& name) {
  if (Error error = fails({SystemCall::kUnlink, name})) return error;
  return SystemWrapper::unlink(name);
}

Error FaultySystem::syncFolder(const std::string& folder) {
  if (Error error = fails({SystemCall::kSyncFolder, folder})) return error;
  return SystemWrapper::syncFolder(folder);
}

Error FaultySystem::writeConsole(int stream, const char* bytes, std::size_t size,
                                 std::size_t& count) {
  if (Error error = fails({SystemCall::kWriteConsole, std::to_string(stream)})) return error;
  return SystemWrapper::writeConsole(stream, bytes, size, count);
}

Error FaultySystem::randomBytes(void* buffer, std::size_t size) {
  if (Error error = fails({SystemCall::kRandomBytes, "random"})) return error;
  return SystemWrapper::randomBytes(buffer, size);
}

}  // namespace gagwit::testing
