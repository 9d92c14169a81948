#ifndef GAGWIT_DISPLAY_REPLACEMENT_SET_INTERNAL_H_
#define GAGWIT_DISPLAY_REPLACEMENT_SET_INTERNAL_H_

// What the two halves of the replacement share, replacement_set.cc (staging the new content) and
// replacement_commit.cc (putting it in place); only they include it.

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "display/replacement_set.h"
#include "os/system.h"
#include "text/file_names.h"

namespace gagwit {

struct ReplacementSet::Staged {
  std::string name;           // as the run names it, for messages
  HeldName place;             // the file replaced: its folder, held, symbolic links followed
  std::string temporary;      // in that folder: the new content until it is renamed; empty when
                              // written in place
  std::string temporaryPath;  // the same with the folder's name, for removal on an interruption
  std::string backup;         // in that folder: a second name of the earlier file while the set
                              // is committed
  bool existed = false;
  bool replaced = false;
  bool rewritten = false;              // written in place, its earlier content copied to `backup`
  FileStatus decided;                  // the target as it was when the way to write it was chosen
  std::string pending;                 // written in place: the new content, held until closed
  std::unique_ptr<WritableFile> file;  // open until its sink is closed

  bool inPlace() const { return file && temporary.empty(); }
};

// Whether `opened` is the file that `decided` tells of.
inline bool sameFile(const FileStatus& opened, const FileStatus& decided) {
  if (!opened.identified || !decided.identified) return opened.identified == decided.identified;
  return opened.device == decided.device && opened.inode == decided.inode;
}

// How much new content of a file written in place is held to be written in one write, so that a
// reader never sees it empty: far more than any bulletin takes. Past it, content is written as
// it comes, and a run's memory stays small however long the joke.
inline constexpr std::size_t kMostHeldInPlace = 4 << 20;

// Whether a sync failed only because there is nothing that can be synced: a device or a file
// system that cannot sync says EINVAL or ENOTSUP, and a folder that cannot be opened for reading
// (a folder that only takes new files) cannot be synced at all. None of these fails a write.
inline bool cannotSync(Error error) {
  return error == EINVAL || error == ENOTSUP || error == EOPNOTSUPP || error == EACCES ||
         error == EPERM;
}

// How long calls on files that other programs hold open are made again, in all, before they
// fail, and how long a run waits for another run's lock: milliseconds on the system's clock from
// the first failure; and the longest pause between two tries.
inline constexpr std::uint64_t kHeldOpenPatience = 30'000;
inline constexpr std::uint64_t kLockPatience = 60'000;
inline constexpr std::uint32_t kLongestPause = 256;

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

}  // namespace gagwit

#endif  // GAGWIT_DISPLAY_REPLACEMENT_SET_INTERNAL_H_
