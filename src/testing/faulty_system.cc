/*
 * Puts a test's faults and hooks between the program and a wrapped system. Most overrides give
 * forward a record of the call, with its kind and names, and a lambda that makes the real call
 * through SystemWrapper. Files opened for reading or writing come back inside FaultyReadable or
 * FaultyWritable, so that their later calls pass through the same FaultySystem and share its rules
 * and counts. fails records a call, counts it against the rules and picks the error; close asks it
 * directly.
 */
#include "testing/faulty_system.h"

#include <iterator>
#include <utility>

namespace gagwit::testing {
namespace {

// An open file whose calls are recorded under the name it was opened by, even if it is renamed
// later. It holds a reference to the system, which must outlive it.
class FaultyReadable : public ReadableFile {
 public:
  FaultyReadable(FaultySystem& system, std::string name, std::unique_ptr<ReadableFile> file)
      : system_(system), name_(std::move(name)), file_(std::move(file)) {}

  Error read(char* buffer, std::size_t size, std::size_t& count) override {
    return system_.forward({SystemCall::kRead, name_},
                           [&] { return file_->read(buffer, size, count); });
  }
  // Recorded as kReadStatus, apart from the kStatus of a lookup by name, so a rule can fail one
  // and leave the other alone.
  Error status(FileStatus& status) override {
    return system_.forward({SystemCall::kReadStatus, name_}, [&] { return file_->status(status); });
  }
  Error seek(std::uint64_t offset) override {
    return system_.forward({SystemCall::kSeek, name_}, [&] { return file_->seek(offset); });
  }
  Error map(std::uint64_t offset, std::size_t size, std::unique_ptr<MappedBytes>& mapped) override {
    Error error = system_.forward({SystemCall::kMap, name_},
                                  [&] { return file_->map(offset, size, mapped); });
    // The hook runs only once a mapping has succeeded, and before the caller gets it back, so a
    // test can change the file between the mapping and its first use.
    if (error == 0 && system_.afterMap) system_.afterMap(name_);
    return error;
  }

 private:
  FaultySystem& system_;
  std::string name_;
  std::unique_ptr<ReadableFile> file_;
};

// The writing counterpart of FaultyReadable, with the same naming and lifetime rules. Everything
// but close goes through forward.
class FaultyWritable : public WritableFile {
 public:
  FaultyWritable(FaultySystem& system, std::string name, std::unique_ptr<WritableFile> file)
      : system_(system), name_(std::move(name)), file_(std::move(file)) {}

  Error write(const char* bytes, std::size_t size, std::size_t& count) override {
    return system_.forward({SystemCall::kWrite, name_},
                           [&] { return file_->write(bytes, size, count); });
  }
  Error sync() override {
    return system_.forward({SystemCall::kSync, name_}, [&] { return file_->sync(); });
  }
  // kWrittenStatus keeps this apart from the status of a file open for reading.
  Error status(FileStatus& status) override {
    return system_.forward({SystemCall::kWrittenStatus, name_},
                           [&] { return file_->status(status); });
  }
  Error setLength(std::uint64_t size) override {
    return system_.forward({SystemCall::kSetLength, name_}, [&] { return file_->setLength(size); });
  }
  Error setMode(std::uint32_t mode) override {
    return system_.forward({SystemCall::kSetMode, name_}, [&] { return file_->setMode(mode); });
  }
  Error setOwner(std::uint32_t owner) override {
    return system_.forward({SystemCall::kSetOwner, name_}, [&] { return file_->setOwner(owner); });
  }
  Error setGroup(std::uint32_t group) override {
    return system_.forward({SystemCall::kSetGroup, name_}, [&] { return file_->setGroup(group); });
  }
  // A failing close still releases the file, as close(2) does.
  Error close() override {
    // The real close comes first, whatever the rules say; asking fails first and returning on its
    // error would leave the file open.
    Error closed = file_->close();
    Error error = system_.fails({SystemCall::kClose, name_});
    // A fault from the rules hides the real result; without one, an error of the real close still
    // reaches the caller.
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
  // The real file moves into its wrapper, and the wrapper takes its place in `file`. After a
  // failed opening, `file` stays as the real call left it.
  if (opened == 0) file = std::make_unique<Faulty>(system, name, std::move(file));
  return opened;
}

}  // namespace

std::string callName(SystemCall call) {
  // Indexed by the value of SystemCall, so the entries must stand in the enum's order.
  static const char* const kNames[] = {"openForReading",
                                       "read",
                                       "ReadableFile::status",
                                       "seek",
                                       "map",
                                       "createNew",
                                       "openToRewrite",
                                       "write",
                                       "sync",
                                       "setMode",
                                       "setOwner",
                                       "setGroup",
                                       "close",
                                       "WritableFile::status",
                                       "setLength",
                                       "status",
                                       "linkStatus",
                                       "readLink",
                                       "listFolder",
                                       "rename",
                                       "link",
                                       "exchange",
                                       "unlink",
                                       "syncFolder",
                                       "writable",
                                       "lockFile",
                                       "writeConsole",
                                       "randomBytes",
                                       "openFolder",
                                       "createScratchFile",
                                       "any call"};
  // Catches an entry added to the enum or the table alone, as long as kAny stays last; it cannot
  // see two entries in the wrong order.
  static_assert(std::size(kNames) == static_cast<std::size_t>(SystemCall::kAny) + 1);
  return kNames[static_cast<std::size_t>(call)];
}

void FaultySystem::pause(std::uint32_t milliseconds) {
  // No real waiting: only the counted clock moves on, so a test of long waits takes no time. The
  // hook then runs with the clock already advanced.
  clock_ += milliseconds;
  if (afterPause) afterPause();
}

// Returns the error this call should meet, or 0 for none. It makes no real call itself.
Error FaultySystem::fails(CallRecord record) {
  // The hook sees the call before it is recorded or counted; calls it makes through this same
  // system therefore come earlier in calls_.
  if (beforeCall) beforeCall(record);
  // Copied out because the record is moved from on the next line, while the rules still need the
  // kind.
  SystemCall call = record.call;
  calls_.push_back(std::move(record));
  // Past the limit each call fails with EIO, without touching the rules' counts or hitCalls_. This
  // gives a program that retries without end an error on every call.
  if (++total_ > kMostCalls) return EIO;
  Error failure = 0;
  for (Rule& rule : rules_) {
    if (rule.call != SystemCall::kAny && call != rule.call) continue;
    // Every matching rule counts the call, even when an earlier rule has already failed it, so nth
    // refers to all matching calls and not just those left over.
    int counted = ++rule.counted;
    // Counting starts at 1. With nth 3 and times 2, calls 3 and 4 are chosen and call 5 is not,
    // since 5 < 3 + 2 is false; with times 0, every matching call from the third on is chosen.
    bool chosen = counted >= rule.nth && (rule.times == 0 || counted < rule.nth + rule.times);
    // When several rules choose the same call, the first in rules_ with a nonzero error decides.
    if (chosen && failure == 0) failure = rule.error;
  }
  // One entry for each call failed by a rule, under its own kind even when the rule was for kAny.
  if (failure != 0) hitCalls_.push_back(call);
  return failure;
}

Error FaultySystem::openForReading(const std::string& name, std::unique_ptr<ReadableFile>& file) {
  return forward({SystemCall::kOpenForReading, name}, [&] {
    // The real opening is an argument of wrapped, so it has finished and filled `file` before
    // wrapped looks at it. The SystemWrapper:: prefix matters in all these overrides: without it
    // the call would come back to this override and recurse.
    return wrapped<FaultyReadable>(*this, name, SystemWrapper::openForReading(name, file), file);
  });
}

Error FaultySystem::createNew(const std::string& name, std::unique_ptr<WritableFile>& file) {
  // The exchange empties the hook before running it, so it runs once even if it creates a file
  // through this system itself. It runs ahead of forward, so anything it does precedes the
  // creation. createNewAt shares the hook: whichever is called first uses it up.
  if (beforeFirstCreate) std::exchange(beforeFirstCreate, nullptr)();
  return forward({SystemCall::kCreateNew, name}, [&] {
    return wrapped<FaultyWritable>(*this, name, SystemWrapper::createNew(name, file), file);
  });
}

Error FaultySystem::openToRewrite(const std::string& name, std::unique_ptr<WritableFile>& file) {
  // Has a kind of its own, so a rule on kCreateNew neither counts nor fails it, and
  // beforeFirstCreate is left alone.
  return forward({SystemCall::kOpenToRewrite, name}, [&] {
    return wrapped<FaultyWritable>(*this, name, SystemWrapper::openToRewrite(name, file), file);
  });
}

Error FaultySystem::status(const std::string& name, FileStatus& status) {
  return forward({SystemCall::kStatus, name}, [&] { return SystemWrapper::status(name, status); });
}

Error FaultySystem::linkStatus(const std::string& name, FileStatus& status) {
  return forward({SystemCall::kLinkStatus, name},
                 [&] { return SystemWrapper::linkStatus(name, status); });
}

Error FaultySystem::readLink(const std::string& name, std::string& target) {
  return forward({SystemCall::kReadLink, name},
                 [&] { return SystemWrapper::readLink(name, target); });
}

Error FaultySystem::listFolder(const std::string& folder, std::vector<std::string>& names) {
  return forward({SystemCall::kListFolder, folder},
                 [&] { return SystemWrapper::listFolder(folder, names); });
}

Error FaultySystem::rename(const std::string& from, const std::string& to) {
  // Both names go into the record, the old one first, as they do for link and exchange.
  return forward({SystemCall::kRename, from, to}, [&] { return SystemWrapper::rename(from, to); });
}

Error FaultySystem::link(const std::string& from, const std::string& to) {
  return forward({SystemCall::kLink, from, to}, [&] { return SystemWrapper::link(from, to); });
}

Error FaultySystem::exchange(const std::string& from, const std::string& to) {
  return forward({SystemCall::kExchange, from, to},
                 [&] { return SystemWrapper::exchange(from, to); });
}

Error FaultySystem::unlink(const std::string& name) {
  return forward({SystemCall::kUnlink, name}, [&] { return SystemWrapper::unlink(name); });
}

Error FaultySystem::writable(const std::string& name) {
  return forward({SystemCall::kWritable, name}, [&] { return SystemWrapper::writable(name); });
}

Error FaultySystem::lockFile(const std::string& name, bool create,
                             std::unique_ptr<FileLock>& lock) {
  // `create` is not part of the record, so a lock that may create its file and one that may not
  // look the same to the rules.
  return forward({SystemCall::kLock, name},
                 [&] { return SystemWrapper::lockFile(name, create, lock); });
}

Error FaultySystem::syncFolder(const std::string& folder) {
  return forward({SystemCall::kSyncFolder, folder},
                 [&] { return SystemWrapper::syncFolder(folder); });
}

namespace {

// The name of `entry` of `folder`, as a call by name would give it.
std::string nameIn(const Folder& folder, const std::string& entry) { return folder.name() + entry; }

}  // namespace

// The folder is handed on without a wrapper. Calls on its entries can still be failed, because
// they are made through this system's At methods and not through the folder.
Error FaultySystem::openFolder(const std::string& name, std::unique_ptr<Folder>& folder) {
  return forward({SystemCall::kOpenFolder, name},
                 [&] { return SystemWrapper::openFolder(name, folder); });
}

Error FaultySystem::openFolderAt(Folder& from, const std::string& path,
                                 std::unique_ptr<Folder>& folder) {
  // Counted together with openFolder, under the folder's name joined to the path. The two are
  // joined with no separator added, so the folder's name has to bring its own: "/tmp/a/" and "b"
  // give "/tmp/a/b".
  return forward({SystemCall::kOpenFolder, nameIn(from, path)},
                 [&] { return SystemWrapper::openFolderAt(from, path, folder); });
}

Error FaultySystem::statusAt(Folder& folder, const std::string& entry, FileStatus& status) {
  // Recorded as kLinkStatus, not kStatus: a rule on kStatus does not touch this call, and one on
  // kLinkStatus counts it along with linkStatus.
  return forward({SystemCall::kLinkStatus, nameIn(folder, entry)},
                 [&] { return SystemWrapper::statusAt(folder, entry, status); });
}

Error FaultySystem::readLinkAt(Folder& folder, const std::string& entry, std::string& target) {
  return forward({SystemCall::kReadLink, nameIn(folder, entry)},
                 [&] { return SystemWrapper::readLinkAt(folder, entry, target); });
}

Error FaultySystem::listFolderAt(Folder& folder, std::vector<std::string>& names) {
  // There is no entry to add, so the record holds the folder's name alone.
  return forward({SystemCall::kListFolder, folder.name()},
                 [&] { return SystemWrapper::listFolderAt(folder, names); });
}

Error FaultySystem::openForReadingAt(Folder& folder, const std::string& entry,
                                     std::unique_ptr<ReadableFile>& file) {
  // Built once for two uses, the record of the opening and the wrapper, so later reads carry the
  // same name as the opening.
  std::string name = nameIn(folder, entry);
  return forward({SystemCall::kOpenForReading, name}, [&] {
    return wrapped<FaultyReadable>(*this, name,
                                   SystemWrapper::openForReadingAt(folder, entry, file), file);
  });
}

Error FaultySystem::createNewAt(Folder& folder, const std::string& entry,
                                std::unique_ptr<WritableFile>& file) {
  // The same one-time hook as in createNew, emptied before it runs.
  if (beforeFirstCreate) std::exchange(beforeFirstCreate, nullptr)();
  std::string name = nameIn(folder, entry);
  return forward({SystemCall::kCreateNew, name}, [&] {
    return wrapped<FaultyWritable>(*this, name, SystemWrapper::createNewAt(folder, entry, file),
                                   file);
  });
}

Error FaultySystem::openToRewriteAt(Folder& folder, const std::string& entry,
                                    std::unique_ptr<WritableFile>& file) {
  std::string name = nameIn(folder, entry);
  return forward({SystemCall::kOpenToRewrite, name}, [&] {
    // Wrapped like a newly created file, so its writes, syncs and close meet the same rules.
    return wrapped<FaultyWritable>(*this, name, SystemWrapper::openToRewriteAt(folder, entry, file),
                                   file);
  });
}

Error FaultySystem::renameAt(Folder& folder, const std::string& from, const std::string& to) {
  // Both entries are in the one folder, and each is recorded with the folder's name in front, as a
  // rename by full names would be.
  return forward({SystemCall::kRename, nameIn(folder, from), nameIn(folder, to)},
                 [&] { return SystemWrapper::renameAt(folder, from, to); });
}

Error FaultySystem::linkAt(Folder& folder, const std::string& from, const std::string& to) {
  return forward({SystemCall::kLink, nameIn(folder, from), nameIn(folder, to)},
                 [&] { return SystemWrapper::linkAt(folder, from, to); });
}

Error FaultySystem::exchangeAt(Folder& folder, const std::string& from, const std::string& to) {
  // Shares the kind of the exchange by name, so a rule's count runs across both forms.
  return forward({SystemCall::kExchange, nameIn(folder, from), nameIn(folder, to)},
                 [&] { return SystemWrapper::exchangeAt(folder, from, to); });
}

Error FaultySystem::unlinkAt(Folder& folder, const std::string& entry) {
  // Counted with unlink under kUnlink, so a rule for the second removal does not care which form
  // made the first.
  return forward({SystemCall::kUnlink, nameIn(folder, entry)},
                 [&] { return SystemWrapper::unlinkAt(folder, entry); });
}

Error FaultySystem::writableAt(Folder& folder, const std::string& entry) {
  return forward({SystemCall::kWritable, nameIn(folder, entry)},
                 [&] { return SystemWrapper::writableAt(folder, entry); });
}

Error FaultySystem::lockFileAt(Folder& folder, const std::string& entry, bool create,
                               std::unique_ptr<FileLock>& lock) {
  // The lock itself is passed on unwrapped; the rules see the taking of it and no later call on
  // it.
  return forward({SystemCall::kLock, nameIn(folder, entry)},
                 [&] { return SystemWrapper::lockFileAt(folder, entry, create, lock); });
}

Error FaultySystem::syncFolderAt(Folder& folder) {
  return forward({SystemCall::kSyncFolder, folder.name()},
                 [&] { return SystemWrapper::syncFolderAt(folder); });
}

Error FaultySystem::writeConsole(int stream, const char* bytes, std::size_t size,
                                 std::size_t& count) {
  // The stream's number, as text, stands where a file's name would: "2" for stream 2.
  return forward({SystemCall::kWriteConsole, std::to_string(stream)},
                 [&] { return SystemWrapper::writeConsole(stream, bytes, size, count); });
}

Error FaultySystem::randomBytes(void* buffer, std::size_t size) {
  // There is no file here, so a fixed word fills the name in the record; the scratch file below
  // does the same.
  return forward({SystemCall::kRandomBytes, "random"},
                 [&] { return SystemWrapper::randomBytes(buffer, size); });
}

Error FaultySystem::createScratchFile(std::unique_ptr<ScratchFile>& file) {
  // Only the creation is recorded. The scratch file comes back without a wrapper, so calls made on
  // it afterwards are neither counted nor failed here.
  return forward({SystemCall::kCreateScratch, "scratch"},
                 [&] { return SystemWrapper::createScratchFile(file); });
}

}  // namespace gagwit::testing
