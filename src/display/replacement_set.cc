#include "display/replacement_set.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <utility>

#include "base/error_text.h"
#include "base/run_failure.h"
#include "display/replacement_set_internal.h"
#include "display/spare_files.h"
#include "os/paths.h"
#include "text/file_names.h"

namespace gagwit {
namespace {

// Writes into a staged file; closing it makes the content durable. A file written in place gets
// its new content in one write as it is closed, where it is not too long, and then its length.
class StagedSink : public ByteSink {
 public:
  explicit StagedSink(ReplacementSet::Staged& staged) : staged_(staged) {}

  void write(std::string_view bytes) override {
    if (staged_.inPlace() && staged_.pending.size() + bytes.size() <= kMostHeldInPlace) {
      staged_.pending.append(bytes);
      return;
    }
    writeNow(std::exchange(staged_.pending, {}));
    writeNow(bytes);
  }

  void close() override {
    std::uint64_t length = written_ + staged_.pending.size();
    writeNow(std::exchange(staged_.pending, {}));
    if (staged_.inPlace() && staged_.decided.type == FileType::kRegular) {
      if (Error error = staged_.file->setLength(length)) fail(error);
    }
    Error error = retryingInterrupted([&] { return staged_.file->sync(); });
    if (error != 0 && !cannotSync(error)) fail(error);
    error = std::exchange(staged_.file, nullptr)->close();
    if (error != 0 && error != EINTR) fail(error);
  }

 private:
  void writeNow(std::string_view bytes) {
    Error error = writeWhole(bytes.data(), bytes.size(),
                             [this](const char* part, std::size_t size, std::size_t& count) {
                               return staged_.file->write(part, size, count);
                             });
    if (error != 0) fail(error);
    written_ += bytes.size();
  }

  [[noreturn]] void fail(Error error) {
    throw RunFailure{RunFailure::Kind::kWriteFailed, staged_.name, error};
  }

  ReplacementSet::Staged& staged_;
  std::uint64_t written_ = 0;
};

}  // namespace

ReplacementSet::ReplacementSet(System& system) : system_(system), cleanup_(system) {}

ReplacementSet::~ReplacementSet() {
  for (const auto& staged : staged_) {
    staged->file.reset();
    if (!staged->temporary.empty()) {
      unlinkHeld(*staged, staged->temporary);
      cleanup_.release(staged->temporaryPath);
    }
  }
  if (!committed_) putBackInPlace();
}

void ReplacementSet::lock(std::vector<std::string> names, std::vector<HeldName> places) {
  std::map<std::string, std::string> targets;  // in a fixed order, each with a name for messages
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    HeldName held = i < places.size() ? std::move(places[i]) : holdName(system_, name);
    targets.emplace(held.name, name);
    heldNames_.emplace(name, std::move(held));
  }
  for (const auto& [target, name] : targets) lockOne(heldNames_.at(name), name);
}

// Gives the lock file just made for the display file `target` (`earlier` as it stands, or
// missing) the display file's owner and group, where the system lets this process, so that every
// account that may run the job can open it. Root gives it the folder's owner for a display file
// of root's (root opens any file; the folder's owner may replace it) and the folder's owner and
// group where the display file is not there yet; any other user's lock file is then made as the
// display file will be.
void ReplacementSet::giveLockAway(const HeldName& target, FileStatus earlier, FileLock& lock) {
  bool missing = earlier.type == FileType::kMissing;
  if (system_.userId() == 0 && (missing || earlier.owner == 0)) {
    FileStatus folderStatus;
    if (system_.statusAt(*target.folder, "", folderStatus) != 0) return;
    if (missing) earlier.group = folderStatus.group;
    earlier.owner = folderStatus.owner;
  } else if (missing) {
    return;
  }
  lock.giveTo(earlier.owner, earlier.group);
}

// Takes the lock of the display file `target`, `name` as the run names it; what the file is, as
// it was held, decides whether it needs one.
void ReplacementSet::lockOne(const HeldName& target, const std::string& name) {
  const FileStatus& earlier = target.status;
  if (earlier.type != FileType::kRegular && earlier.type != FileType::kMissing) return;  // a device
  if (!target.folder) throw RunFailure{RunFailure::Kind::kCreateFailed, name, target.error};
  std::string lockName = lockEntry(target.entry);
  Error error = lockWaiting(*target.folder, lockName, true);
  if (error == 0 && locks_.back()->made()) giveLockAway(target, earlier, *locks_.back());
  if (error == kAnotherRun) throw RunFailure{RunFailure::Kind::kCreateFailed, name, error};
  if (error == 0) return;
  FileStatus lockStatus;
  if (system_.statusAt(*target.folder, lockName, lockStatus) != ENOENT) {
    throw RunFailure{RunFailure::Kind::kCreateFailed, target.folder->name() + lockName, error,
                     std::string(kCannotLock) + errorText(error)};
  }
  // No lock file can be made beside the display file: where its folder takes no new file, the
  // display file is then written in place, never replaced, and so it can be its own lock;
  // otherwise the display file cannot be made either.
  if (lockFileRefused(error) && earlier.type == FileType::kRegular) {
    error = lockWaiting(*target.folder, target.entry, false);
  }
  if (error != 0) throw RunFailure{RunFailure::Kind::kCreateFailed, name, error};
}

// Takes the lock of `entry` of `folder`, waiting while another run holds it; kAnotherRun when it
// held it too long.
Error ReplacementSet::lockWaiting(Folder& folder, const std::string& entry, bool create) {
  std::optional<std::uint64_t> since;
  std::unique_ptr<FileLock> lock;
  Error error = retryingWhileBusy(system_, EWOULDBLOCK, kLockPatience, since, [&] {
    return retryingInterrupted([&] { return system_.lockFileAt(folder, entry, create, lock); });
  });
  if (error == 0) locks_.push_back(std::move(lock));
  return error == EWOULDBLOCK ? kAnotherRun : error;
}

std::string ReplacementSet::spareName(const Staged& staged, SparePurpose purpose) {
  if (processId_ == 0) processId_ = system_.processId();
  return spareEntry(staged.place.entry, processId_, spareNumber_++, purpose);
}

// Makes the temporary of `staged`, registered for removal on an interruption before it is made:
// an interruption in between removes a name of this process's own that no other file has.
Error ReplacementSet::createTemporary(Staged& staged) {
  for (;;) {
    staged.temporary = spareName(staged, SparePurpose::kNew);
    staged.temporaryPath = staged.place.folder->name() + staged.temporary;
    cleanup_.add(staged.temporaryPath);
    Error error = system_.createNewAt(*staged.place.folder, staged.temporary, staged.file);
    if (error == 0) return 0;
    cleanup_.release(staged.temporaryPath);
    staged.temporary.clear();
    if (error != EEXIST && error != EINTR) return error;
  }
}

// Gives the new content the permission bits of the file it replaces, and its group and owner
// where they differ: those that readers need (see below) must be kept, the others where the
// system lets us.
void ReplacementSet::keepAttributes(Staged& staged, const FileStatus& earlier) {
  FileStatus fresh;
  Error error = staged.file->status(fresh);
  if (error == 0 && fresh.mode != earlier.mode) error = staged.file->setMode(earlier.mode);
  if (error != 0) throw RunFailure{RunFailure::Kind::kCreateFailed, staged.name, error};
  // The group first: once the owner is another user's, the group can no longer be changed.
  if (earlier.group != fresh.group && staged.file->setGroup(earlier.group) != 0 &&
      readersNeedGroup(earlier.mode)) {
    failToKeep(staged, true, earlier.group);
  }
  // Root reads any file without owning it: an owner of 0 needs no keeping.
  if (earlier.owner != fresh.owner && earlier.owner != 0 &&
      staged.file->setOwner(earlier.owner) != 0 && readersNeedOwner(earlier.mode)) {
    failToKeep(staged, false, earlier.owner);
  }
}

void ReplacementSet::giveAwayLike(Staged& staged, const FileStatus& earlier,
                                  const std::string& like) {
  bool existed = earlier.type != FileType::kMissing;
  if (system_.userId() != 0 || (existed && earlier.owner != 0)) return;
  auto model = std::find_if(staged_.begin(), staged_.end(),
                            [&like](const auto& other) { return other->name == like; });
  FileStatus folder;
  if (model == staged_.end() || system_.statusAt(*staged.place.folder, "", folder) != 0) return;
  const Staged& likeStaged = **model;
  std::uint32_t group = likeStaged.existed ? likeStaged.decided.group : folder.group;
  Error error = 0;
  if (!existed && likeStaged.existed) error = staged.file->setMode(likeStaged.decided.mode);
  if (error == 0) error = staged.file->setGroup(group);
  if (error == 0) error = staged.file->setOwner(folder.owner);
  if (error != 0) throw RunFailure{RunFailure::Kind::kCreateFailed, staged.name, error};
}

void ReplacementSet::failToKeep(const Staged& staged, bool group, std::uint32_t id) {
  throw RunFailure{RunFailure::Kind::kCreateFailed, staged.name, EPERM,
                   keepingFailure(system_, group, id)};
}

const std::vector<std::string>& ReplacementSet::entriesBeside(const Staged& staged) {
  const std::string& folder = staged.place.folder->name();
  auto listed = folderEntries_.find(folder);
  if (listed == folderEntries_.end()) {
    listed =
        folderEntries_.emplace(folder, folderEntries(system_, staged.place, staged.name)).first;
  }
  return listed->second;
}

bool ReplacementSet::writesInPlace() const {
  return std::any_of(staged_.begin(), staged_.end(),
                     [](const auto& staged) { return staged->temporary.empty(); });
}

// Opens the existing target of `staged` to be written in place, as it is: the file decided on,
// which nothing has touched yet; with `keepCopy` (a file with other names) its earlier content is
// then copied, to be put back should the run fail. Returns how it went, kReplacedWhileHeld where
// the file opened is not the one decided on; where it failed, no copy is left.
Error ReplacementSet::openInPlace(Staged& staged, bool keepCopy) {
  Error error = retryingWhileHeld(system_, heldSince_, [&] {
    return retryingInterrupted([&] {
      return system_.openToRewriteAt(*staged.place.folder, staged.place.entry, staged.file);
    });
  });
  FileStatus opened;
  if (error == 0) error = staged.file->status(opened);
  if (error == 0 && !sameFile(opened, staged.decided)) error = kReplacedWhileHeld;
  if (error == 0 && keepCopy) error = copyEarlier(staged);
  if (error != 0) {
    staged.file.reset();
    if (!staged.backup.empty()) unlinkHeld(staged, std::exchange(staged.backup, {}));
  }
  staged.rewritten = error == 0 && keepCopy;
  return error;
}

void ReplacementSet::refuseRegularInPlace(const DisplayFacts& facts, Error createError,
                                          const std::string& name) {
  if (facts.linked) {
    throw RunFailure{RunFailure::Kind::kCreateFailed, name, 0,
                     "it has " + std::to_string(facts.status.links) +
                         " names (hard links), which would go on showing the earlier file: "
                         "remove the others, or write to a new file and rename it over this one"};
  }
  throw RunFailure{RunFailure::Kind::kCreateFailed, name, createError != 0 ? createError : EPERM};
}

void ReplacementSet::refuseInputs(std::vector<FileIdentity> inputs) { inputs_ = std::move(inputs); }

// Refuses the file decided on for `staged`, `status` as it stands, where it is one of the inputs:
// another process put it there since the names were held against the inputs.
void ReplacementSet::refuseInput(const Staged& staged, const FileStatus& status) {
  if (status.type == FileType::kMissing || !status.identified) return;
  for (const FileIdentity& input : inputs_) {
    if (input.exists && input.device == status.device && input.inode == status.inode) {
      throw RunFailure{RunFailure::Kind::kDisplayIsInput, staged.name};
    }
  }
}

std::unique_ptr<ByteSink> ReplacementSet::add(const std::string& name, const std::string& like) {
  if (Error error = unusableNameError(name)) {
    throw RunFailure{RunFailure::Kind::kCreateFailed, name, error};
  }
  // Staged at once, so that a temporary is removed again whatever fails after it was made.
  Staged& staged = *staged_.emplace_back(std::make_unique<Staged>());
  staged.name = name;
  // The place the lock was taken for, so that the file replaced is the one locked.
  auto locked = heldNames_.find(name);
  staged.place = locked != heldNames_.end() ? locked->second : holdName(system_, name);
  if (!staged.place.folder) {
    statusOf(system_, staged.place);  // throws where the folder could not even be looked at
    throw RunFailure{RunFailure::Kind::kCreateFailed, name, staged.place.error};
  }
  DisplayFacts facts =
      displayFacts(system_, staged.place, name, [&] { return entriesBeside(staged); });
  const FileStatus& earlier = facts.status;
  refuseInput(staged, earlier);
  staged.decided = earlier;
  staged.existed = earlier.type != FileType::kMissing;
  // In a shared folder, nothing is made beside a file this user could not replace.
  if (facts.clearable()) clearLeftovers(system_, staged.place, name, entriesBeside(staged));
  Error createError = facts.replaceable() ? createTemporary(staged) : 0;
  if (staged.file && staged.existed) keepAttributes(staged, earlier);
  if (staged.file && !like.empty()) giveAwayLike(staged, earlier, like);
  WritePlan plan = writeWayFor(earlier.type, createError, facts.stuck || facts.linked);
  if (refuseInPlace_ && plan.way == WriteWay::kInPlace && earlier.type == FileType::kRegular) {
    refuseRegularInPlace(facts, createError, name);
  }
  if (!staged.file && plan.way == WriteWay::kInPlace) {
    createError = openInPlace(staged, facts.linked);
  }
  if (!staged.file) {
    Error error = plan.way == WriteWay::kRefused ? plan.refusal : createError;
    throw RunFailure{RunFailure::Kind::kCreateFailed, name, error};
  }
  return std::make_unique<StagedSink>(staged);
}

}  // namespace gagwit
