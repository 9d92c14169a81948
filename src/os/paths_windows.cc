/*
 * Splits Windows names by their characters alone: rootOf and isAbsolute look at the front of a
 * name, folderOf searches back from its end, and linkTargetName builds on the last two.
 */
#include "base/ascii.h"
#include "os/paths.h"

// Folders are separated by '\' or '/', and a drive ("C:") may lead.

namespace gagwit {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

std::string rootOf(std::string_view path) {
  if (path.size() >= 2 && path[1] == ':') {
    return std::string(path.substr(0, path.size() >= 3 && isSeparator(path[2]) ? 3 : 2));
  }
  if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) {
    // \\server\share\: up to the separator after the share's name.
    std::size_t end = 2;
    // For "\\server\share\x" the first pass stops after "server\" and the second after "share\"; a
    // path that ends sooner is returned whole.
    for (int names = 0; names < 2 && end < path.size(); ++names) {
      while (end < path.size() && !isSeparator(path[end])) ++end;
      if (end < path.size()) ++end;
    }
    return std::string(path.substr(0, end));
  }
  return !path.empty() && isSeparator(path[0]) ? std::string(path.substr(0, 1)) : std::string();
}

std::string folderOf(const std::string& path) {
  std::size_t end = path.size();
  while (end > 0 && !isSeparator(path[end - 1])) --end;
  if (end == 0 && path.size() >= 2 && path[1] == ':') end = 2;  // "C:name"
  return path.substr(0, end);
}

bool namesIgnoreCase() { return true; }

std::string replaceAdvice(std::string_view from, std::string_view to) {
  return "move /y " + std::string(from) + " " + std::string(to);
}

// "joke.txt. " and "JOKE.TXT" share one key; a name of dots and spaces alone gets an empty one.
std::string nameKey(std::string_view name) {
  while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.remove_suffix(1);
  return upperCaseAscii(name);
}

bool isAbsolute(std::string_view name) {
  // "C:name" counts too, so linkTargetName never puts a folder before a drive.
  return (!name.empty() && isSeparator(name[0])) || (name.size() >= 2 && name[1] == ':');
}

std::string linkTargetName(const std::string& path, const std::string& link) {
  return isAbsolute(link) ? link : folderOf(path) + link;
}

}  // namespace gagwit
