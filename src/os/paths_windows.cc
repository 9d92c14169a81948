/*
 * Works on the text of names alone, taking a colon in second place as the mark of a drive.
 */
#include "base/ascii.h"
#include "os/paths.h"

// Folders are separated by '\' or '/', and a drive ("C:") may lead.

namespace gagwit {
namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

std::string folderOf(const std::string& path) {
  std::size_t end = path.size();
  while (end > 0 && !isSeparator(path[end - 1])) --end;
  // Only without any separator: "C:\joke.txt" has already ended after its backslash.
  if (end == 0 && path.size() >= 2 && path[1] == ':') end = 2;  // "C:name"
  return path.substr(0, end);
}

bool namesIgnoreCase() { return true; }

// "joke.txt. " and "JOKE.TXT" get the same key; a name of dots alone gets an empty one.
std::string nameKey(std::string_view name) {
  while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.remove_suffix(1);
  return upperCaseAscii(name);
}

bool isAbsolute(std::string_view name) {
  return (!name.empty() && isSeparator(name[0])) || (name.size() >= 2 && name[1] == ':');
}

std::string linkTargetName(const std::string& path, const std::string& link) {
  return isAbsolute(link) ? link : folderOf(path) + link;
}

}  // namespace gagwit
