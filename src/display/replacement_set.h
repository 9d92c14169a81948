#ifndef GAGWIT_DISPLAY_REPLACEMENT_SET_H_
#define GAGWIT_DISPLAY_REPLACEMENT_SET_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/byte_io.h"
#include "display/display_rules.h"
#include "display/interrupt_cleanup.h"
#include "display/spare_files.h"
#include "os/system.h"
#include "text/file_names.h"

namespace gagwit {

// New content for a few files, each written to a temporary file beside it and renamed over it
// once all of them are complete, so that a reader of any of them sees the whole earlier file or
// the whole new one. Until commit() succeeds the files stay as they were and the temporaries are
// removed again, also when the process is interrupted by SIGINT, SIGTERM or SIGHUP.
class ReplacementSet {
 public:
  explicit ReplacementSet(System& system);
  ~ReplacementSet();
  ReplacementSet(const ReplacementSet&) = delete;
  ReplacementSet& operator=(const ReplacementSet&) = delete;

  // Takes the lock of each display file of `names` (as found), in a fixed order, and holds them
  // until destroyed, so that one run at a time writes a display file: a lock file beside it
  // (see lockFileName), made where it is missing, or the file itself where its folder takes no
  // new file (it is then written in place, never replaced). While another run holds one it
  // waits, up to 60 seconds on the system's clock, then throws RunFailure (kCreateFailed,
  // kAnotherRun) naming the display file. A device needs no lock. Where the lock file cannot be
  // opened or made, RunFailure (kCreateFailed) names the lock file, with the reason
  // "cannot lock it: " and the system's.
  // `places` holds the places of `names`, in their order, where the caller has held them
  // already; otherwise they are held here.
  // REQUIRES: before add().
  void lock(std::vector<std::string> names, std::vector<HeldName> places = {});

  // Starts the new content of `name` and returns where to write it; closing that sink flushes
  // the content to disk. A symbolic link is followed, and the file it names is replaced; an
  // existing file keeps its permission bits. A file whose folder takes no new file but which is
  // itself writable, and a file that is not a regular file (a device), are written in place; so
  // is a file with other names (hard links), which keeps them current, after a copy of its earlier
  // content that is written back should the run fail (see keepsOtherLinks for those refused).
  // Throws RunFailure (kCreateFailed) naming `name`.
  // With `like`, a file added before: as root, a new file, and one of root's, goes to the
  // folder's owner as a lock file does, with the group of `like` (the folder's where `like` is
  // new too) and, where it is new, the permission bits of `like`: the account that runs the job
  // can then go on with it after root ran it once.
  std::unique_ptr<ByteSink> add(const std::string& name, const std::string& like = {});

  // Whether a file added is written in place.
  bool writesInPlace() const;

  // From now on a file that add() decides on is refused (RunFailure kDisplayIsInput naming it)
  // where it is one of `inputs`, as another process may have made it since they were compared.
  // REQUIRES: before add().
  void refuseInputs(std::vector<FileIdentity> inputs);

  // From now on a regular file that add() would write in place is refused instead (RunFailure
  // kCreateFailed naming it): one with other names (hard links) with a reason that says what to
  // do, one this user may not replace or whose folder takes no new file with the system's reason.
  // A device is still written in place.
  // REQUIRES: before add().
  void refuseInPlace() { refuseInPlace_ = true; }

  // Renames every temporary over its file, in the order they were added, once every sink has
  // been closed, and syncs their folders. Files that other programs hold open are tried again
  // for up to 30 seconds in all, on the system's clock. When a rename or a folder's sync fails, the
  // files already replaced get their earlier content back and RunFailure (kWriteFailed) names the
  // file that failed; its reason says so where one could not be put back.
  void commit();

  struct Staged;

 private:
  void lockOne(const HeldName& target, const std::string& name);
  void giveLockAway(const HeldName& target, FileStatus earlier, FileLock& lock);
  Error lockWaiting(Folder& folder, const std::string& entry, bool create);
  Error createTemporary(Staged& staged);
  Error openInPlace(Staged& staged, bool keepCopy);
  [[noreturn]] void refuseRegularInPlace(const DisplayFacts& facts, Error createError,
                                         const std::string& name);
  void refuseInput(const Staged& staged, const FileStatus& status);
  void keepAttributes(Staged& staged, const FileStatus& earlier);
  void giveAwayLike(Staged& staged, const FileStatus& earlier, const std::string& like);
  const std::vector<std::string>& entriesBeside(const Staged& staged);
  [[noreturn]] void failToKeep(const Staged& staged, bool group, std::uint32_t id);
  std::string spareName(const Staged& staged, SparePurpose purpose);
  Error linkEarlier(Staged& staged);
  Error putInPlace(Staged& staged);
  Error copyEarlier(Staged& staged);
  // The system's rename and unlink in the folder of `staged`, made again while another program
  // holds the file open.
  Error renameHeld(Staged& staged, const std::string& from, const std::string& to);
  Error unlinkHeld(Staged& staged, const std::string& entry);
  bool undo(std::size_t failed);
  bool putBackInPlace();
  Error writeBack(Staged& staged);
  // Throws RunFailure (kWriteFailed) naming `name`, saying so where the commit could not be
  // `undone` whole.
  [[noreturn]] static void failCommit(const std::string& name, Error error, bool undone);
  void syncFolders();

  System& system_;
  InterruptCleanup cleanup_;
  std::vector<std::unique_ptr<Staged>> staged_;
  std::vector<std::unique_ptr<FileLock>> locks_;  // released after the destructor has cleaned up
  unsigned spareNumber_ = 0;
  std::uint64_t processId_ = 0;  // asked once
  // The display files locked, by name, each with the place its symbolic links lead to.
  std::map<std::string, HeldName> heldNames_;
  // The inputs of the run, which no file added may be.
  std::vector<FileIdentity> inputs_;
  // The entries of the folders listed for leftovers, each listed once.
  std::map<std::string, std::vector<std::string>> folderEntries_;
  bool committed_ = false;
  bool refuseInPlace_ = false;
  // When a call first failed because another program held its file open.
  std::optional<std::uint64_t> heldSince_;
};

}  // namespace gagwit

#endif  // GAGWIT_DISPLAY_REPLACEMENT_SET_H_
