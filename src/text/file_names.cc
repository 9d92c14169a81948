#include "text/file_names.h"

#include <cerrno>
#include <optional>
#include <vector>

#include "base/ascii.h"
#include "base/run_failure.h"
#include "os/paths.h"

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
// for the link's owner or when the folder's owner owns the link (fs.protected_symlinks), root
// included; a link followed here is held to the same rule. Throws RunFailure (kCreateFailed)
// naming the link `name`, owned by `owner`, where the rule refuses it.
void refuseForeignLink(System& system, const std::string& name, std::uint32_t owner) {
  std::string folder = folderOf(name);
  FileStatus shared;
  Error error = system.status(folder.empty() ? "." : folder, shared);
  failUnlessMissing(error, name);
  if (error != 0 || !sharedByAll(shared.mode)) return;
  if (owner == system.userId() || owner == shared.owner) return;
  throw RunFailure{RunFailure::Kind::kCreateFailed, name, EACCES,
                   "a symbolic link of user " + std::to_string(owner) +
                       " in a folder that all may write, which only its owner or the folder's "
                       "may follow"};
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

std::string followLinks(System& system, std::string name) {
  for (int hops = 0; hops < kMostLinksFollowed; ++hops) {
    FileStatus status;
    Error error = system.linkStatus(name, status);
    failUnlessMissing(error, name);
    if (error != 0 || status.type != FileType::kSymbolicLink) return name;
    refuseForeignLink(system, name, status.owner);
    std::string link;
    if (Error error = system.readLink(name, link)) {
      throw RunFailure{RunFailure::Kind::kStatusFailed, name, error};
    }
    name = linkTargetName(name, link);
  }
  return name;
}

FileType fileType(System& system, const std::string& name) {
  FileStatus status;
  Error error = system.status(name, status);
  failUnlessMissing(error, name);
  return error != 0 ? FileType::kMissing : status.type;
}

}  // namespace gagwit
