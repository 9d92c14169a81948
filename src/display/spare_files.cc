/*
 * Builds and parses the names of the spare and lock files beside a display file, and finds, counts
 * and removes spares by those names. The name itself carries the process that made a spare, so
 * spareEntry and spareFileOwner must change together. A caller lists the folder with folderEntries
 * and hands that list, with the same target, to sparesSharing or clearLeftovers; both query each
 * spare again, as it may have gone since the listing.
 */
#include "display/spare_files.h"

#include <cerrno>
#include <charconv>
#include <vector>

#include "os/paths.h"
#include "text/file_names.h"

namespace gagwit {
namespace {

// The rest of a spare name takes at most 44 bytes: two dots, 20 digits of process, a dash, 10
// digits of a 32-bit number and 11 for the ending, so 200 + 44 = 244 stays below the usual 255.
constexpr std::size_t kLongestSpareLeaf = 200;  // keeps spare names within NAME_MAX
constexpr std::int64_t kLeftoverAge = 3600;     // seconds
constexpr std::string_view kSpareMark = ".gagwit-";

std::string_view purposeText(SparePurpose purpose) {
  return purpose == SparePurpose::kNew ? "new" : "old";
}

// Takes the decimal number that `text` starts with off its front into `number`.
bool takeNumber(std::string_view& text, std::uint64_t& number) {
  // For an unsigned type from_chars takes no sign and no leading space, and a value past 64 bits
  // is an error. From "42-7" this takes 42 and leaves "-7".
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end == text.data()) return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return true;
}

// Takes `prefix` off the front of `text`.
bool take(std::string_view& text, std::string_view prefix) {
  if (!text.starts_with(prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

}  // namespace

std::string spareEntry(const std::string& entry, std::uint64_t process, unsigned number,
                       SparePurpose purpose) {
  std::string name(1, '.');
  name.append(entry, 0, kLongestSpareLeaf).append(1, '.').append(std::to_string(process));
  name.append(1, '-').append(std::to_string(number)).append(kSpareMark);
  return name.append(purposeText(purpose));
}

std::string spareFileName(const std::string& target, std::uint64_t process, unsigned number,
                          SparePurpose purpose) {
  std::string folder = folderOf(target);
  return folder + spareEntry(target.substr(folder.size()), process, number, purpose);
}

// Holds no process number, so all runs get the same name for an entry. spareFileOwner finds no
// digits after the entry's dot and rejects it, which keeps clearLeftovers from removing a lock.
std::string lockEntry(const std::string& entry) {
  std::string name(1, '.');
  return name.append(entry, 0, kLongestSpareLeaf).append(kSpareMark).append("lock");
}

std::string lockFileName(const std::string& target) {
  std::string folder = folderOf(target);
  return folder + lockEntry(target.substr(folder.size()));
}

std::optional<std::uint64_t> spareFileOwner(std::string_view entry, std::string_view leaf) {
  std::uint64_t process = 0;
  std::uint64_t number = 0;
  // Each step eats its part from the front, so their order is the order in spareEntry. The leaf is
  // cut to the same 200 bytes, and the last comparison takes the whole remainder, so an ending
  // with more after it fails.
  bool named =
      take(entry, ".") && take(entry, leaf.substr(0, kLongestSpareLeaf)) && take(entry, ".") &&
      takeNumber(entry, process) && take(entry, "-") && takeNumber(entry, number) &&
      take(entry, kSpareMark) &&
      (entry == purposeText(SparePurpose::kNew) || entry == purposeText(SparePurpose::kOld));
  if (!named) return std::nullopt;
  return process;
}

std::vector<std::string> folderEntries(System& system, const HeldName& target,
                                       const std::string& name) {
  std::vector<std::string> entries;
  Error error = target.folder ? system.listFolderAt(*target.folder, entries) : target.error;
  if (error == EACCES) return {};
  failUnlessMissing(error, name);
  return entries;
}

std::vector<SpareFile> sparesAmong(const HeldName& target,
                                   const std::vector<std::string>& entries) {
  std::vector<SpareFile> spares;
  for (const std::string& entry : entries) {
    if (std::optional<std::uint64_t> owner = spareFileOwner(entry, target.entry)) {
      spares.push_back({entry, *owner});
    }
  }
  return spares;
}

std::uint64_t sparesSharing(System& system, const HeldName& target, const FileStatus& status,
                            const std::vector<std::string>& entries, const std::string& name) {
  std::uint64_t sharing = 0;
  for (const SpareFile& spare : sparesAmong(target, entries)) {
    FileStatus spared;
    Error error = system.statusAt(*target.folder, spare.entry, spared);
    failUnlessMissing(error, name);
    // Adds 1 or 0. A spare that vanished after the listing leaves an error here and counts as 0.
    sharing += error == 0 && spared.identified && spared.device == status.device &&
               spared.inode == status.inode;
  }
  return sharing;
}

void clearLeftovers(System& system, const HeldName& target, const std::string& name,
                    const std::vector<std::string>& entries) {
  std::int64_t now = system.wallClockSeconds();
  for (const SpareFile& spare : sparesAmong(target, entries)) {
    // Runs before the status query, so the spares of this process and of live ones are left alone
    // whatever their age.
    if (spare.owner == system.processId() || system.processRuns(spare.owner)) continue;
    FileStatus status;
    Error error = system.statusAt(*target.folder, spare.entry, status);
    failUnlessMissing(error, name);
    // The change time is in nanoseconds. An age of 7200 is over the limit; one of exactly 3600, or
    // a negative one from a time in the future, keeps the file.
    std::int64_t age = now - status.changed / 1'000'000'000;  // in seconds
    bool old = error == 0 && status.type == FileType::kRegular && age > kLeftoverAge;
    // The result is dropped on purpose of the rule that a file which cannot be removed stays; a
    // later call can try again.
    if (old) system.unlinkAt(*target.folder, spare.entry);
  }
}

}  // namespace gagwit
