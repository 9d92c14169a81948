/*
 * Turns names into entries on disk, opens inputs, and tells which file a name reaches, asking the
 * system afresh on each call and caching nothing. resolveName settles the case of a name, and
 * openInput expects the result. The descriptor it opens then belongs to the returned source, which
 * closes it.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <utility>

#include "text/file_system.h"
#include "text/run_failure.h"

namespace gagwit {
namespace {

// Ends the walk when links form a loop.
constexpr int kMostLinksFollowed = 40;

// Folds ASCII letters only, whatever the locale; other bytes must match exactly.
char foldCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (foldCase(a[i]) != foldCase(b[i])) return false;
  }
  return true;
}

bool entryExists(const std::string& path) {
  struct stat info;
  // lstat does not follow links, so a dangling link still counts as an entry.
  return ::lstat(path.c_str(), &info) == 0;
}

// The entry of `directory` that matches `component` when case is ignored; of several, the first
// in byte order.
std::optional<std::string> findIgnoringCase(const std::string& directory,
                                            std::string_view component) {
  DIR* listing = ::opendir(directory.empty() ? "." : directory.c_str());
  // A folder that cannot be listed counts as having no match, so the component stays as written.
  if (listing == nullptr) return std::nullopt;
  std::optional<std::string> best;
  while (const dirent* entry = ::readdir(listing)) {
    std::string_view entryName(entry->d_name);
    // readdir gives no fixed order; keeping the smallest name makes the choice repeatable. For
    // "a.TXT", "A.TXT" beats "a.txt".
    if (equalIgnoringCase(entryName, component) && (!best || entryName < *best)) {
      best = std::string(entryName);
    }
  }
  ::closedir(listing);
  return best;
}

// Owns the descriptor, hence no copies: a second owner would close it twice.
class FdSource : public ByteSource {
 public:
  FdSource(int fd, std::string name, std::size_t size)
      : fd_(fd), name_(std::move(name)), size_(size) {}
  ~FdSource() override { ::close(fd_); }
  FdSource(const FdSource&) = delete;
  FdSource& operator=(const FdSource&) = delete;

  std::size_t read(char* buffer, std::size_t size) override {
    for (;;) {
      ssize_t count = ::read(fd_, buffer, size);
      // May be fewer bytes than asked for; 0 means the end of the input.
      if (count >= 0) return static_cast<std::size_t>(count);
      if (errno != EINTR) throw RunFailure{RunFailure::Kind::kReadFailed, name_};
    }
  }

  std::size_t sizeHint() const override { return size_; }

 private:
  int fd_;
  std::string name_;
  std::size_t size_;
};

}  // namespace

std::string resolveName(std::string_view name) {
  std::string resolved;
  bool lost = false;  // a component matched nothing, so nothing below it can exist
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t slash = name.find('/', start);
    std::size_t end = slash == std::string_view::npos ? name.size() : slash;
    std::string_view component = name.substr(start, end - start);
    // Empty, "." and ".." components are copied, so "SUB/./INNER//X" keeps its shape.
    bool plain = !lost && !component.empty() && component != "." && component != "..";
    // The folder is listed only when the exact name is absent, which is how an exact match wins.
    // `resolved` is empty or ends in '/' here.
    if (plain && !entryExists(resolved + std::string(component))) {
      std::optional<std::string> match = findIgnoringCase(resolved, component);
      if (match) {
        resolved += *match;
      } else {
        resolved += component;
        lost = true;
      }
    } else {
      resolved += component;
    }
    if (slash == std::string_view::npos) break;
    resolved += '/';
    start = slash + 1;
  }
  return resolved;
}

std::unique_ptr<ByteSource> openInput(const std::string& name, InputKind kind) {
  auto fail = [&] { return RunFailure{RunFailure::Kind::kOpenFailed, name}; };
  if (name.find('\0') != std::string::npos) throw fail();
  // O_NONBLOCK keeps the open of a FIFO without a writer from waiting; it is cleared at once.
  int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw fail();
  struct stat info;
  bool known = ::fstat(fd, &info) == 0;
  // Takes ownership before the checks below, so that each throw closes the descriptor. Anything
  // but a regular file gets a size hint of 0.
  auto source =
      std::make_unique<FdSource>(fd, name, known && S_ISREG(info.st_mode) ? info.st_size : 0);
  if (!known || S_ISDIR(info.st_mode)) throw fail();
  if (kind == InputKind::kRegularFile && !S_ISREG(info.st_mode)) throw fail();
  // Left non-blocking, an empty FIFO would give EAGAIN, which read() reports as a failure.
  int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) throw fail();
  return source;
}

FileIdentity identifyFile(const std::string& name) {
  struct stat info;
  // stat follows links, so symbolic and hard links give the identity of the file they reach.
  if (::stat(name.c_str(), &info) == 0) return {true, info.st_dev, info.st_ino, {}};
  std::size_t slash = name.rfind('/');
  // The slash is kept so that "/new" yields "/" and not an empty name.
  std::string directory = slash == std::string::npos ? "." : name.substr(0, slash + 1);
  std::string leaf = slash == std::string::npos ? name : name.substr(slash + 1);
  if (::stat(directory.c_str(), &info) == 0) return {false, info.st_dev, info.st_ino, leaf};
  // With no folder to identify, the whole name as written stands in.
  return {false, 0, 0, name};
}

std::string folderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string followLinks(std::string path) {
  for (int hops = 0; hops < kMostLinksFollowed; ++hops) {
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    // One byte more than the reported length: a completely filled buffer means the target may be
    // cut off, and the path is then returned unfollowed.
    std::string link(static_cast<std::size_t>(info.st_size) + 1, '\0');
    ssize_t size = ::readlink(path.c_str(), link.data(), link.size());
    if (size < 0 || static_cast<std::size_t>(size) >= link.size()) return path;
    link.resize(static_cast<std::size_t>(size));
    // A relative target starts from the link's own folder: "sub/Inner/x" pointing to "../y"
    // becomes "sub/Inner/../y".
    path = link.starts_with('/') ? link : folderOf(path) + link;
  }
  return path;
}

FileKind fileKind(const std::string& path) {
  struct stat info;
  // Follows links, so a dangling link is kMissing; a directory is kOther.
  if (::stat(path.c_str(), &info) != 0) return FileKind::kMissing;
  return S_ISREG(info.st_mode) ? FileKind::kRegular : FileKind::kOther;
}

void keepAttributes(int fd, const std::string& earlier) {
  struct stat info;
  if (::stat(earlier.c_str(), &info) != 0) return;
  // The owner is set before the mode because fchown may clear the set-user-ID and set-group-ID
  // bits. Its failure is ignored, since giving files away usually needs privileges.
  if (info.st_uid != ::geteuid() || info.st_gid != ::getegid()) {
    [[maybe_unused]] int ignored = ::fchown(fd, info.st_uid, info.st_gid);
  }
  ::fchmod(fd, info.st_mode & 07777);
}

std::uint64_t processId() { return static_cast<std::uint64_t>(::getpid()); }

}  // namespace gagwit
