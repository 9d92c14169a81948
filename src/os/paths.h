#ifndef GAGWIT_OS_PATHS_H_
#define GAGWIT_OS_PATHS_H_

// How the running system spells file names; no call to the system is made.

#include <string>
#include <string_view>

namespace gagwit {

// The folder part of `path`: everything up to its last separator ('/', and on Windows '\' or a
// leading drive "C:"), that included; empty when the path has none.
std::string folderOf(const std::string& path);

// Whether the file system itself ignores the case of names (Windows), so that a name is opened
// as written.
bool namesIgnoreCase();

// The form in which the system tells names of one folder apart: as written on POSIX; on Windows
// upper-cased and without the dots and spaces that end it, as Windows stores a name.
std::string nameKey(std::string_view name);

// Whether `c` separates the names of a path: '/', and on Windows '\' too.
bool isSeparator(char c);

// The part of `path` that names the root it is found from: "/" on POSIX; on Windows a drive's
// "C:\" (or "C:" for the drive's current folder), a share's "\\server\share\", or "\" for
// the root of the current drive; empty for a path found from the current folder.
std::string rootOf(std::string_view path);

// Whether `name` is found from the root of a file system (on Windows, of a drive) rather than
// from the current folder.
bool isAbsolute(std::string_view name);

// How a sysop puts the file `from` in place of `to` at this system's command line, each name as
// the command line takes it: "rename FROM to TO" on POSIX, "move /y FROM TO" on Windows.
std::string replaceAdvice(std::string_view from, std::string_view to);

// The name of what the symbolic link at `path` points to, given the link's text `link`.
std::string linkTargetName(const std::string& path, const std::string& link);

}  // namespace gagwit

#endif  // GAGWIT_OS_PATHS_H_
