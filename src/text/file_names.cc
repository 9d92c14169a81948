#include "text/file_names.h"

#include <cerrno>
#include <optional>
#include <vector>

#include "base/ascii.h"
#include "base/run_failure.h"
#include "os/paths.h"
#include "os/system.h"

namespace gagwit {
namespace {

constexpr int kMostLinksFollowed = 40;

// Whether `error` says only that there is no such file.
bool missing(Error error) { return error == ENOENT || error == ENOTDIR; }

// Whether `path` exists; `name`, which it is part of, is named when that cannot be found out.
bool entryExists(System& system, const std::string& path, std::string_view name) {
  FileStatus status;
  Error error = system.linkStatus(path, status);
  failUnlessMissing(error, std::string(name));
  return error == 0;
}

// The entry of `folder` that matches `component` when case is ignored; of several, the first in
// byte order. A folder that cannot be listed has none.
std::optional<std::string> findIgnoringCase(System& system, const std::string& folder,
                                            std::string_view component, std::string_view name) {
  std::vector<std::string> names;
  Error error = system.listFolder(folder, names);
  if (error != EACCES) failUnlessMissing(error, std::string(name));
  if (error != 0) return std::nullopt;
  std::optional<std::string> best;
  for (const std::string& name : names) {
    if (equalIgnoringAsciiCase(name, component) && (!best || name < *best)) best = name;
  }
  return best;
}

// Where a folder is sticky and others may write it (/tmp), the kernel follows a link in it only
// for the link's owner or when the folder's owner owns it (fs.protected_symlinks), root
// included; a link followed here is held to the same rule. Throws RunFailure (kCreateFailed)
// naming the link `entry` of the held `folder`, owned by `owner`, where the rule refuses it.
void refuseForeignLink(System& system, Folder& folder, const std::string& entry,
                       std::uint32_t owner) {
  FileStatus shared;
  std::string name = folder.name() + entry;
  Error error = system.statusAt(folder, "", shared);
  failUnlessMissing(error, name);
  if (error != 0 || !sharedByAll(shared.mode)) return;
  if (owner == system.userId() || owner == shared.owner) return;
  throw RunFailure{RunFailure::Kind::kCreateFailed, name, EACCES,
                   "a symbolic link of user " + std::to_string(owner) +
                       " in a folder that all may write, which only its owner or the folder's "
                       "may follow"};
}

// A walk to a held folder: the links it has followed so far.
struct Walk {
  System& system;
  int hops = 0;
};

Error walkFrom(Walk& walk, std::shared_ptr<Folder> from, std::string_view path,
               std::shared_ptr<Folder>& held);

// Holds the folder that `path` leads to, from its root or else from `from` (null: the current
// folder): at once where no link is on the way.
Error walkPath(Walk& walk, std::shared_ptr<Folder> from, std::string_view path,
               std::shared_ptr<Folder>& held) {
  std::string root = rootOf(path);
  if (from && root.empty()) return walkFrom(walk, std::move(from), path, held);
  std::unique_ptr<Folder> whole;
  Error error = walk.system.openFolder(std::string(path), whole);
  if (error != kSymbolicLink) {
    held = std::move(whole);
    return error;
  }
  std::unique_ptr<Folder> start;
  if ((error = walk.system.openFolder(root, start)) != 0) return error;
  return walkFrom(walk, std::move(start), path.substr(root.size()), held);
}

// The text of the symbolic link `entry` of `folder`, of user `owner`, once the rule for shared
// folders lets it be followed (it throws where not); ELOOP past the most links a walk follows.
Error judgedLinkText(Walk& walk, Folder& folder, const std::string& entry, std::uint32_t owner,
                     std::string& text) {
  if (++walk.hops > kMostLinksFollowed) return ELOOP;
  refuseForeignLink(walk.system, folder, entry, owner);
  return walk.system.readLinkAt(folder, entry, text);
}

// Follows the symbolic link `entry` of `folder` to the folder it stands for, which it holds.
Error followFolderLink(Walk& walk, const std::shared_ptr<Folder>& folder, const std::string& entry,
                       std::shared_ptr<Folder>& held) {
  FileStatus link;
  std::string text;
  Error error = walk.system.statusAt(*folder, entry, link);
  if (error == 0) error = judgedLinkText(walk, *folder, entry, link.owner, text);
  return error != 0 ? error : walkPath(walk, folder, text, held);
}

// Holds the folder that the relative `path` leads to from `from`: at once where no link is on the
// way, else a name at a time, each link judged and followed.
Error walkFrom(Walk& walk, std::shared_ptr<Folder> from, std::string_view path,
               std::shared_ptr<Folder>& held) {
  std::unique_ptr<Folder> next;
  Error error = path.empty() ? 0 : walk.system.openFolderAt(*from, std::string(path), next);
  if (error != kSymbolicLink) {
    held = next ? std::move(next) : std::move(from);
    return error;
  }
  std::shared_ptr<Folder> folder = std::move(from);
  for (std::size_t start = 0; start < path.size();) {
    std::size_t end = start;
    while (end < path.size() && !isSeparator(path[end])) ++end;
    std::string entry(path.substr(start, end - start));
    start = end + 1;
    if (entry.empty() || entry == ".") continue;
    error = walk.system.openFolderAt(*folder, entry, next);
    if (error == kSymbolicLink) {
      error = followFolderLink(walk, folder, entry, folder);
    } else if (error == 0) {
      folder = std::move(next);
    }
    if (error != 0) return error;
  }
  held = std::move(folder);
  return 0;
}

}  // namespace

void failUnlessMissing(Error error, const std::string& name) {
  if (error != 0 && !missing(error)) throw RunFailure{RunFailure::Kind::kStatusFailed, name, error};
}

std::string resolveName(System& system, std::string_view name) {
  FoundFolders found;
  return resolveName(system, name, found);
}

std::string resolveName(System& system, std::string_view name, FoundFolders& found) {
  if (namesIgnoreCase()) return std::string(name);
  std::string resolved;
  bool lost = false;  // a component matched nothing, so nothing below it can exist
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t slash = name.find('/', start);
    std::size_t end = slash == std::string_view::npos ? name.size() : slash;
    std::string_view component = name.substr(start, end - start);
    auto known = slash == std::string_view::npos ? found.end() : found.find(name.substr(0, end));
    bool plain = !lost && !component.empty() && component != "." && component != "..";
    if (known != found.end()) {
      resolved = known->second;
    } else if (plain && !entryExists(system, resolved + std::string(component), name)) {
      std::optional<std::string> match = findIgnoringCase(system, resolved, component, name);
      lost = !match;
      resolved += match ? *match : std::string(component);
    } else {
      resolved += component;
    }
    if (slash == std::string_view::npos) break;
    if (!lost) found.emplace(name.substr(0, end), resolved);
    resolved += '/';
    start = slash + 1;
  }
  return resolved;
}

FileIdentity identifyFile(System& system, const std::string& name) {
  FileStatus status;
  Error error = system.status(name, status);
  failUnlessMissing(error, name);
  if (error == 0) {
    if (status.identified) return {true, status.device, status.inode, {}};
    return {true, 0, 0, nameKey(name)};  // a device, known by its name
  }
  // A missing file is where the links to it lead: two links to one missing file are one file.
  std::string target = followLinks(system, name);
  std::string folder = folderOf(target);
  error = system.status(folder.empty() ? "." : folder, status);
  failUnlessMissing(error, name);
  if (error == 0 && status.identified) {
    return {false, status.device, status.inode, nameKey(target.substr(folder.size()))};
  }
  return {false, 0, 0, nameKey(target)};
}

HeldName holdName(System& system, const std::string& name) {
  HeldFolders held;
  return holdName(system, name, held);
}

HeldName holdName(System& system, const std::string& name, HeldFolders& folders) {
  Walk walk{system};
  HeldName held;
  std::string folderPart = folderOf(name);
  held.entry = name.substr(folderPart.size());
  auto known = folders.find(folderPart);
  if (known != folders.end()) {
    held.folder = known->second;
  } else {
    held.error = walkPath(walk, nullptr, folderPart, held.folder);
    failUnlessMissing(held.error, name);
    if (held.error == 0) folders.emplace(folderPart, held.folder);
  }
  while (held.error == 0) {
    held.name = held.folder->name() + held.entry;
    FileStatus status;
    Error error = held.entry.empty() ? ENOENT : system.statusAt(*held.folder, held.entry, status);
    failUnlessMissing(error, held.name);
    if (error == 0 && status.type != FileType::kSymbolicLink) held.status = status;
    if (error != 0 || status.type != FileType::kSymbolicLink) return held;
    std::string text;
    error = judgedLinkText(walk, *held.folder, held.entry, status.owner, text);
    if (error == ELOOP) return held;
    if (error != 0) throw RunFailure{RunFailure::Kind::kStatusFailed, held.name, error};
    std::string textFolder = folderOf(text);
    held.entry = text.substr(textFolder.size());
    std::shared_ptr<Folder> from = std::move(held.folder);
    held.name = linkTargetName(held.name, text);
    held.error = walkPath(walk, from, textFolder, held.folder);
    failUnlessMissing(held.error, held.name);
  }
  if (held.name.empty()) held.name = name;
  held.folder.reset();
  return held;
}

FileIdentity identifyHeld(System& system, const HeldName& place, const std::string& entry,
                          const std::string& name) {
  if (!place.folder) return identifyFile(system, name);
  FileStatus status = place.status;
  Error error = status.type == FileType::kMissing ? ENOENT : 0;
  if (entry != place.entry) error = system.statusAt(*place.folder, entry, status);
  failUnlessMissing(error, name);
  if (error == 0 && status.type == FileType::kSymbolicLink) return identifyFile(system, name);
  if (error == 0) {
    if (status.identified) return {true, status.device, status.inode, {}};
    return {true, 0, 0, nameKey(name)};  // a device, known by its name
  }
  error = system.statusAt(*place.folder, "", status);
  failUnlessMissing(error, name);
  if (error == 0 && status.identified) return {false, status.device, status.inode, nameKey(entry)};
  return {false, 0, 0, nameKey(place.folder->name() + entry)};
}

std::string followLinks(System& system, std::string name) { return holdName(system, name).name; }

FileType fileType(System& system, const std::string& name) {
  FileStatus status;
  Error error = system.status(name, status);
  failUnlessMissing(error, name);
  return error != 0 ? FileType::kMissing : status.type;
}

}  // namespace gagwit
