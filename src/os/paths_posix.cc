/*
 * Finds folders and roots by '/' in the text alone: a backslash or a drive's colon is an ordinary
 * character in a name here, and upper and lower case stay distinct.
 */
#include "os/paths.h"

namespace gagwit {

std::string folderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool namesIgnoreCase() { return false; }

std::string replaceAdvice(std::string_view from, std::string_view to) {
  return "rename " + std::string(from) + " to " + std::string(to);
}

bool isSeparator(char c) { return c == '/'; }

std::string rootOf(std::string_view path) { return path.starts_with('/') ? "/" : ""; }

std::string nameKey(std::string_view name) { return std::string(name); }

bool isAbsolute(std::string_view name) { return name.starts_with('/'); }

std::string linkTargetName(const std::string& path, const std::string& link) {
  // A relative link counts from the link's own folder: "a/b" holding "c" gives "a/c".
  return isAbsolute(link) ? link : folderOf(path) + link;
}

}  // namespace gagwit
