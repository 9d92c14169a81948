// Putting staged content in place: the earlier content kept to put back, the renames, the
// folders' syncs and the undoing of a commit that fails half-way.

#include <map>
#include <utility>
#include <vector>

#include "base/error_text.h"
#include "base/run_failure.h"
#include "display/replacement_set.h"
#include "display/replacement_set_internal.h"
#include "display/spare_files.h"
#include "os/paths.h"

namespace gagwit {
namespace {

// Copies the rest of `from` to `to`.
Error copyBytes(ReadableFile& from, WritableFile& to) {
  std::vector<char> buffer(1 << 16);
  for (;;) {
    std::size_t got = 0;
    Error error = retryingInterrupted([&] { return from.read(buffer.data(), buffer.size(), got); });
    if (error != 0 || got == 0) return error;
    error = writeWhole(buffer.data(), got,
                       [&](const char* bytes, std::size_t size, std::size_t& count) {
                         return to.write(bytes, size, count);
                       });
    if (error != 0) return error;
  }
}

}  // namespace

// Gives the earlier target a second name, so that it can be put back if a later rename or the
// folder's sync fails; returns how the link went.
Error ReplacementSet::linkEarlier(Staged& staged) {
  for (;;) {
    std::string backup = spareName(staged, SparePurpose::kOld);
    Error error = system_.linkAt(*staged.place.folder, staged.place.entry, backup);
    if (error == 0) staged.backup = std::move(backup);
    if (error != EEXIST) return error;
  }
}

// Puts the new content of `staged` in place of its target, keeping the earlier content under a
// spare name to put back: a second name; where the system gives none (a file of another user
// under protected hard links, a file system without them), the two swapped in one step; where
// that cannot be done either, a copy. Without any of them nothing is renamed.
Error ReplacementSet::putInPlace(Staged& staged) {
  Folder& folder = *staged.place.folder;
  if (!staged.existed || linkEarlier(staged) == 0) {
    return renameHeld(staged, staged.temporary, staged.place.entry);
  }
  Error error = retryingWhileHeld(system_, heldSince_, [&] {
    return system_.exchangeAt(folder, staged.temporary, staged.place.entry);
  });
  if (error == 0) {
    // The temporary's name now holds the earlier content: named for what it holds.
    std::string backup = spareName(staged, SparePurpose::kOld);
    bool renamed = system_.renameAt(folder, staged.temporary, backup) == 0;
    staged.backup = renamed ? backup : staged.temporary;
    if (!renamed) cleanup_.release(staged.temporaryPath);
    return 0;
  }
  if (error != EINVAL && error != ENOSYS && error != ENOTSUP && error != EOPNOTSUPP) return error;
  if (Error copied = copyEarlier(staged)) return copied;
  return renameHeld(staged, staged.temporary, staged.place.entry);
}

// Copies the earlier target to a backup, with its permission bits, durably: the file decided on,
// or none (kReplacedWhileHeld) where another has taken its name since.
Error ReplacementSet::copyEarlier(Staged& staged) {
  Folder& folder = *staged.place.folder;
  std::unique_ptr<ReadableFile> earlier;
  std::unique_ptr<WritableFile> copy;
  std::string backup;
  Error error = retryingInterrupted(
      [&] { return system_.openForReadingAt(folder, staged.place.entry, earlier); });
  if (error != 0) return error;
  FileStatus status;
  if (Error error = earlier->status(status)) return error;
  if (staged.existed && !sameFile(status, staged.decided)) return kReplacedWhileHeld;
  do {
    backup = spareName(staged, SparePurpose::kOld);
    error = retryingInterrupted([&] { return system_.createNewAt(folder, backup, copy); });
  } while (error == EEXIST);
  if (error != 0) return error;
  staged.backup = backup;  // removed again, with the others, whatever happens next
  error = copy->setMode(status.mode);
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
    if (Error error = putInPlace(staged)) failCommit(staged.name, error, undo(i));
    staged.replaced = true;
    cleanup_.release(staged.temporaryPath);
    staged.temporary.clear();
  }
  syncFolders();
  committed_ = true;
  for (const auto& staged : staged_) {
    if (!staged->backup.empty()) unlinkHeld(*staged, staged->backup);
  }
}

// Writes the earlier content back into each file written in place that kept it (a file with
// other names), and removes its copy; a copy that cannot be written back stays beside the file,
// and so does one whose file another has taken the place of. Returns whether every one got its
// earlier content back.
bool ReplacementSet::putBackInPlace() {
  bool undone = true;
  for (const auto& staged : staged_) {
    if (!staged->rewritten || staged->backup.empty()) continue;
    staged->file.reset();
    Error error = writeBack(*staged);
    if (error == 0) unlinkHeld(*staged, std::exchange(staged->backup, {}));
    undone = error == 0 && undone;
  }
  return undone;
}

// Writes the backup of `staged` back into its target, the file decided on, whole and durably.
Error ReplacementSet::writeBack(Staged& staged) {
  Folder& folder = *staged.place.folder;
  std::unique_ptr<ReadableFile> copy;
  std::unique_ptr<WritableFile> file;
  Error error =
      retryingInterrupted([&] { return system_.openForReadingAt(folder, staged.backup, copy); });
  if (error == 0) {
    error = retryingWhileHeld(system_, heldSince_, [&] {
      return retryingInterrupted(
          [&] { return system_.openToRewriteAt(folder, staged.place.entry, file); });
    });
  }
  FileStatus opened;
  FileStatus kept;
  if (error == 0) error = file->status(opened);
  if (error == 0 && !sameFile(opened, staged.decided)) error = kReplacedWhileHeld;
  if (error == 0) error = copy->status(kept);
  if (error == 0) error = copyBytes(*copy, *file);
  if (error == 0) error = file->setLength(kept.size);
  if (error == 0) error = retryingInterrupted([&] { return file->sync(); });
  if (error == 0 || cannotSync(error)) error = file->close();
  return error;
}

Error ReplacementSet::renameHeld(Staged& staged, const std::string& from, const std::string& to) {
  return retryingWhileHeld(system_, heldSince_,
                           [&] { return system_.renameAt(*staged.place.folder, from, to); });
}

Error ReplacementSet::unlinkHeld(Staged& staged, const std::string& entry) {
  return retryingWhileHeld(system_, heldSince_,
                           [&] { return system_.unlinkAt(*staged.place.folder, entry); });
}

// Puts back what the files up to `failed` held before the commit; returns whether every file
// replaced got its earlier content back.
bool ReplacementSet::undo(std::size_t failed) {
  heldSince_.reset();  // putting back waits for readers as long as putting in place did
  bool undone = putBackInPlace();
  for (std::size_t i = 0; i <= failed; ++i) {
    Staged& staged = *staged_[i];
    if (staged.replaced && !staged.backup.empty()) {
      undone = renameHeld(staged, staged.backup, staged.place.entry) == 0 && undone;
    } else if (staged.replaced && !staged.existed) {
      undone = unlinkHeld(staged, staged.place.entry) == 0 && undone;
    } else if (!staged.backup.empty() && !staged.rewritten) {
      unlinkHeld(staged, staged.backup);
    }
  }
  return undone;
}

void ReplacementSet::failCommit(const std::string& name, Error error, bool undone) {
  if (undone) throw RunFailure{RunFailure::Kind::kWriteFailed, name, error};
  throw RunFailure{RunFailure::Kind::kWriteFailed, name, error,
                   errorText(error) + "; the files already replaced could not all be put back"};
}

// Makes the renames durable. When a folder cannot be synced although it could be, the earlier
// files are put back (each file replaced has kept its earlier content under a second name) and
// RunFailure (kWriteFailed) names a file of that folder.
void ReplacementSet::syncFolders() {
  std::map<std::string, Staged*> folders;  // each folder by its name, and a file replaced in it
  for (const auto& staged : staged_) {
    if (staged->replaced) folders.emplace(staged->place.folder->name(), staged.get());
  }
  for (const auto& entry : folders) {
    Folder& folder = *entry.second->place.folder;
    Error error = retryingInterrupted([&] { return system_.syncFolderAt(folder); });
    if (error == 0 || cannotSync(error)) continue;
    bool undone = undo(staged_.size() - 1);
    for (const auto& other : folders) system_.syncFolderAt(*other.second->place.folder);
    failCommit(entry.second->name, error, undone);
  }
}

}  // namespace gagwit
