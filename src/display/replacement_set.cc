#include "display/replacement_set.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <utility>

#include "base/run_failure.h"
#include "display/spare_files.h"
#include "os/paths.h"
#include "text/file_names.h"

namespace gagwit {

struct ReplacementSet::Staged {
  std::string name;       // as the run names it, for messages
  std::string target;     // the file replaced: `name` with symbolic links followed
  std::string temporary;  // the new content until it is renamed; empty when written in place
  std::string backup;     // a second name of the earlier target while the set is committed
  bool existed = false;
  bool replaced = false;
  std::unique_ptr<WritableFile> file;  // open until its sink is closed
};

namespace {

// Whether a sync failed only because there is nothing that can be synced: a device or a file
// system that cannot sync says EINVAL or ENOTSUP, and a folder that cannot be opened for reading
// (a folder that only takes new files) cannot be synced at all. None of these fails a write.
bool cannotSync(Error error) {
  return error == EINVAL || error == ENOTSUP || error == EOPNOTSUPP || error == EACCES ||
         error == EPERM;
}

// How long calls on files that other programs hold open are made again, in all, before they
// fail, and how long a run waits for another run's lock: milliseconds on the system's clock from
// the first failure; and the longest pause between two tries.
constexpr std::uint64_t kHeldOpenPatience = 30'000;
constexpr std::uint64_t kLockPatience = 60'000;
constexpr std::uint32_t kLongestPause = 256;

// Makes `call` again for as long as it fails with `busy`, pausing longer each time, until
// `patience` has passed since `since`, which the first such failure sets; returns how it went
// then.
template <typename Call>
Error retryingWhileBusy(System& system, Error busy, std::uint64_t patience,
                        std::optional<std::uint64_t>& since, Call call) {
  for (std::uint32_t pause = 1;; pause = std::min(2 * pause, kLongestPause)) {
    Error error = call();
    if (error != busy) return error;
    std::uint64_t now = system.steadyMilliseconds();
    if (!since) since = now;
    std::uint64_t waited = now - *since;
    if (waited >= patience) return error;
    system.pause(static_cast<std::uint32_t>(std::min<std::uint64_t>(pause, patience - waited)));
  }
}

template <typename Call>
Error retryingWhileHeld(System& system, std::optional<std::uint64_t>& heldSince, Call call) {
  return retryingWhileBusy(system, kHeldOpen, kHeldOpenPatience, heldSince, call);
}

// Whether a lock could not be taken only because its file cannot be made or opened here (a
// folder that takes no new file, a file this user may not read): the run then goes on without it.
bool lockRefused(Error error) { return error == EACCES || error == EPERM || error == EROFS; }

// Copies the rest of `from` to `to`.
Error copyBytes(ReadableFile& from, WritableFile& to) {
  std::vector<char> buffer(1 << 16);
  for (;;) {
    std::size_t got = 0;
    Error error = retryingInterrupted([&] { return from.read(buffer.data(), buffer.size(), got); });
    if (error != 0 || got == 0) return error;
    for (std::size_t done = 0; done < got;) {
      std::size_t count = 0;
      error =
          retryingInterrupted([&] { return to.write(buffer.data() + done, got - done, count); });
      if (error != 0) return error;
      if (count == 0) return EIO;
      done += count;
    }
  }
}

// Writes into a staged file; closing it makes the content durable.
class StagedSink : public ByteSink {
 public:
  explicit StagedSink(ReplacementSet::Staged& staged) : staged_(staged) {}

  void write(std::string_view bytes) override {
    while (!bytes.empty()) {
      std::size_t count = 0;
      Error error = staged_.file->write(bytes.data(), bytes.size(), count);
      if (error == EINTR) continue;
      if (error != 0 || count == 0) fail(error != 0 ? error : EIO);
      bytes.remove_prefix(count);
    }
  }

  void close() override {
    Error error = retryingInterrupted([&] { return staged_.file->sync(); });
    if (error != 0 && !cannotSync(error)) fail(error);
    error = std::exchange(staged_.file, nullptr)->close();
    if (error != 0 && error != EINTR) fail(error);
  }

 private:
  [[noreturn]] void fail(Error error) {
    throw RunFailure{RunFailure::Kind::kWriteFailed, staged_.name, error};
  }

  ReplacementSet::Staged& staged_;
};

}  // namespace

ReplacementSet::ReplacementSet(System& system) : system_(system), cleanup_(system) {}

ReplacementSet::~ReplacementSet() {
  for (const auto& staged : staged_) {
    staged->file.reset();
    if (!staged->temporary.empty()) {
      unlinkHeld(staged->temporary);
      cleanup_.release(staged->temporary);
    }
  }
}

bool anotherRunWrites(System& system, const std::string& target) {
  std::unique_ptr<FileLock> lock;
  return retryingInterrupted([&] { return system.lockFile(lockFileName(target), false, lock); }) ==
         EWOULDBLOCK;
}

void ReplacementSet::lock(std::vector<std::string> names) {
  std::map<std::string, std::string> targets;  // in a fixed order, each with a name for messages
  for (const std::string& name : names) targets.emplace(followLinks(system_, name), name);
  for (const auto& [target, name] : targets) {
    FileType type = fileType(system_, target);
    if (type != FileType::kRegular && type != FileType::kMissing) continue;  // a device
    Error error = lockWaiting(lockFileName(target), true);
    // Where no lock file can be made, a file written in place is its own lock.
    if (lockRefused(error) && type == FileType::kRegular) error = lockWaiting(target, false);
    if (error != 0 && !lockRefused(error)) {
      throw RunFailure{RunFailure::Kind::kCreateFailed, name, error};
    }
  }
}

// Takes the lock of `name`, waiting while another run holds it; kAnotherRun when it held it too
// long.
Error ReplacementSet::lockWaiting(const std::string& name, bool create) {
  std::optional<std::uint64_t> since;
  std::unique_ptr<FileLock> lock;
  Error error = retryingWhileBusy(system_, EWOULDBLOCK, kLockPatience, since, [&] {
    return retryingInterrupted([&] { return system_.lockFile(name, create, lock); });
  });
  if (error == 0) locks_.push_back(std::move(lock));
  return error == EWOULDBLOCK ? kAnotherRun : error;
}

std::string ReplacementSet::spareName(const std::string& target, SparePurpose purpose) {
  return spareFileName(target, system_.processId(), spareNumber_++, purpose);
}

Error ReplacementSet::createTemporary(Staged& staged) {
  InterruptionsHeld held(system_);
  for (;;) {
    std::string temporary = spareName(staged.target, SparePurpose::kNew);
    Error error = system_.createNew(temporary, staged.file);
    if (error == 0) {
      staged.temporary = std::move(temporary);
      cleanup_.add(staged.temporary);
    }
    if (error != EEXIST && error != EINTR) return error;
  }
}

// Gives the new content the permission bits of the file it replaces, and its group and owner
// where they differ: those that readers need (see below) must be kept, the others where the
// system lets us.
void ReplacementSet::keepAttributes(Staged& staged) {
  FileStatus earlier;
  FileStatus fresh;
  Error error = system_.status(staged.target, earlier);
  if (error == ENOENT) return;  // gone meanwhile: the new file is a new one
  if (error == 0) error = system_.status(staged.temporary, fresh);
  if (error == 0) error = staged.file->setMode(earlier.mode);
  if (error != 0) throw RunFailure{RunFailure::Kind::kCreateFailed, staged.name, error};
  // The group first: once the owner is another user's, the group can no longer be changed.
  if (earlier.group != fresh.group && staged.file->setGroup(earlier.group) != 0 &&
      readersNeedGroup(earlier.mode)) {
    failToKeep(staged, "group", earlier.group);
  }
  if (earlier.owner != fresh.owner && staged.file->setOwner(earlier.owner) != 0 &&
      readersNeedOwner(earlier.mode)) {
    failToKeep(staged, "owner", earlier.owner);
  }
}

void ReplacementSet::failToKeep(const Staged& staged, const char* what, std::uint32_t id) {
  std::string reason = std::string("cannot keep its ") + what + " " + std::to_string(id);
  throw RunFailure{RunFailure::Kind::kCreateFailed, staged.name, EPERM, reason};
}

bool readersNeedGroup(std::uint32_t mode) { return (mode & 0040) != 0 && (mode & 0004) == 0; }

bool readersNeedOwner(std::uint32_t mode) { return (mode & 0400) != 0 && (mode & 0044) == 0; }

bool stickyRefuses(System& system, const std::string& target) {
  std::string folder = folderOf(target);
  FileStatus file;
  FileStatus shared;
  std::uint32_t user = system.userId();
  if (user == 0) return false;
  Error error = system.status(target, file);
  if (error == 0) error = system.status(folder.empty() ? "." : folder, shared);
  failUnlessMissing(error, target);
  if (error != 0) return false;
  constexpr std::uint32_t kSticky = 01000;
  return (shared.mode & kSticky) != 0 && file.owner != user && shared.owner != user;
}

WritePlan writeWayFor(FileType type, Error folderError, bool stuck) {
  if (type == FileType::kFolder) return {WriteWay::kRefused, EISDIR};
  if (type == FileType::kOther) return {WriteWay::kRefused, kNotAFile};
  if (type != FileType::kRegular && type != FileType::kMissing) return {WriteWay::kInPlace};
  if (stuck && type == FileType::kRegular) return {WriteWay::kInPlace};
  if (folderError == 0) return {WriteWay::kReplace};
  bool folderRefused = folderError == EACCES || folderError == EPERM;
  if (type == FileType::kRegular && folderRefused) return {WriteWay::kInPlace};
  return {WriteWay::kRefused, folderError};
}

Error unusableNameError(const std::string& name) {
  if (name.empty()) return ENOENT;
  return folderOf(name).size() == name.size() ? EISDIR : 0;
}

std::unique_ptr<ByteSink> ReplacementSet::add(const std::string& name) {
  if (Error error = unusableNameError(name)) {
    throw RunFailure{RunFailure::Kind::kCreateFailed, name, error};
  }
  // Staged at once, so that a temporary is removed again whatever fails after it was made.
  Staged& staged = *staged_.emplace_back(std::make_unique<Staged>());
  staged.name = name;
  staged.target = followLinks(system_, name);
  FileType type = fileType(system_, staged.target);
  staged.existed = type != FileType::kMissing;
  // In a shared folder, nothing is made beside a file this user could not replace.
  bool stuck = type == FileType::kRegular && stickyRefuses(system_, staged.target);
  bool replaceable = (type == FileType::kRegular || type == FileType::kMissing) && !stuck;
  if (replaceable) clearLeftovers(system_, staged.target, name);
  Error createError = replaceable ? createTemporary(staged) : 0;
  if (staged.file && staged.existed) keepAttributes(staged);
  WritePlan plan = writeWayFor(type, createError, stuck);
  if (!staged.file && plan.way == WriteWay::kInPlace) {
    createError = retryingWhileHeld(system_, heldSince_, [&] {
      return retryingInterrupted([&] { return system_.openToRewrite(staged.target, staged.file); });
    });
  }
  if (!staged.file) {
    Error error = plan.way == WriteWay::kRefused ? plan.refusal : createError;
    throw RunFailure{RunFailure::Kind::kCreateFailed, name, error};
  }
  return std::make_unique<StagedSink>(staged);
}

// Gives the earlier target a second name, so that it can be put back if a later rename or the
// folder's sync fails; returns how the link went.
Error ReplacementSet::linkEarlier(Staged& staged) {
  for (;;) {
    std::string backup = spareName(staged.target, SparePurpose::kOld);
    Error error = system_.link(staged.target, backup);
    if (error == 0) staged.backup = std::move(backup);
    if (error != EEXIST) return error;
  }
}

// Puts the new content of `staged` in place of its target, keeping the earlier content under a
// spare name to put back: a second name; where the system gives none (a file of another user
// under protected hard links, a file system without them), the two swapped in one step; where
// that cannot be done either, a copy. Without any of them nothing is renamed.
Error ReplacementSet::putInPlace(Staged& staged) {
  if (!staged.existed || linkEarlier(staged) == 0) {
    return renameHeld(staged.temporary, staged.target);
  }
  Error error = retryingWhileHeld(
      system_, heldSince_, [&] { return system_.exchange(staged.temporary, staged.target); });
  if (error == 0) {
    // The temporary's name now holds the earlier content: named for what it holds.
    std::string backup = spareName(staged.target, SparePurpose::kOld);
    bool renamed = system_.rename(staged.temporary, backup) == 0;
    staged.backup = renamed ? backup : staged.temporary;
    if (!renamed) cleanup_.release(staged.temporary);
    return 0;
  }
  if (error != EINVAL && error != ENOSYS && error != ENOTSUP && error != EOPNOTSUPP) return error;
  if (Error copied = copyEarlier(staged)) return copied;
  return renameHeld(staged.temporary, staged.target);
}

// Copies the earlier target to a backup, with its permission bits, durably.
Error ReplacementSet::copyEarlier(Staged& staged) {
  std::unique_ptr<ReadableFile> earlier;
  std::unique_ptr<WritableFile> copy;
  std::string backup;
  Error error = retryingInterrupted([&] { return system_.openForReading(staged.target, earlier); });
  if (error != 0) return error;
  do {
    backup = spareName(staged.target, SparePurpose::kOld);
    error = retryingInterrupted([&] { return system_.createNew(backup, copy); });
  } while (error == EEXIST);
  if (error != 0) return error;
  staged.backup = backup;  // removed again, with the others, whatever happens next
  FileStatus status;
  error = earlier->status(status);
  if (error == 0) error = copy->setMode(status.mode);
  if (error == 0) error = copyBytes(*earlier, *copy);
  if (error == 0) error = retryingInterrupted([&] { return copy->sync(); });
  if (error == 0) error = copy->close();
  return error;
}

void ReplacementSet::commit() {
  InterruptionsHeld held(system_);
  for (std::size_t i = 0; i < staged_.size(); ++i) {
    Staged& staged = *staged_[i];
    if (staged.temporary.empty()) continue;
    if (Error error = putInPlace(staged)) {
      undo(i);
      throw RunFailure{RunFailure::Kind::kWriteFailed, staged.name, error};
    }
    staged.replaced = true;
    cleanup_.release(staged.temporary);
    staged.temporary.clear();
  }
  syncFolders();
  for (const auto& staged : staged_) {
    if (!staged->backup.empty()) unlinkHeld(staged->backup);
  }
}

Error ReplacementSet::renameHeld(const std::string& from, const std::string& to) {
  return retryingWhileHeld(system_, heldSince_, [&] { return system_.rename(from, to); });
}

Error ReplacementSet::unlinkHeld(const std::string& name) {
  return retryingWhileHeld(system_, heldSince_, [&] { return system_.unlink(name); });
}

// Puts back what the files before `failed` held before the commit.
void ReplacementSet::undo(std::size_t failed) {
  heldSince_.reset();  // putting back waits for readers as long as putting in place did
  for (std::size_t i = 0; i <= failed; ++i) {
    Staged& staged = *staged_[i];
    if (staged.replaced && !staged.backup.empty()) {
      renameHeld(staged.backup, staged.target);
    } else if (staged.replaced && !staged.existed) {
      unlinkHeld(staged.target);
    } else if (!staged.backup.empty()) {
      unlinkHeld(staged.backup);
    }
  }
}

// Makes the renames durable. When a folder cannot be synced although it could be, the earlier
// files are put back and RunFailure (kWriteFailed) names a file of that folder; where they cannot
// be put back (no second names), the new files stay, as they would without a folder sync.
void ReplacementSet::syncFolders() {
  std::map<std::string, std::string> folders;  // each folder, and a file in it by the run's name
  for (const auto& staged : staged_) {
    if (staged->replaced) folders.emplace(folderOf(staged->target), staged->name);
  }
  for (const auto& entry : folders) {
    const std::string& folder = entry.first;
    Error error = retryingInterrupted([&] { return system_.syncFolder(folder); });
    if (error == 0 || cannotSync(error) || !undoable()) continue;
    undo(staged_.size() - 1);
    for (const auto& other : folders) system_.syncFolder(other.first);
    throw RunFailure{RunFailure::Kind::kWriteFailed, entry.second, error};
  }
}

// Whether every file replaced can get its earlier content back.
bool ReplacementSet::undoable() const {
  for (const auto& staged : staged_) {
    if (staged->replaced && staged->existed && staged->backup.empty()) return false;
  }
  return true;
}

}  // namespace gagwit
