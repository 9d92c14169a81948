#include "text/replacement_set.h"

#include <cerrno>
#include <set>
#include <utility>

#include "text/file_system.h"
#include "text/run_failure.h"

namespace gagwit {

struct ReplacementSet::Staged {
  std::string name;       // as the run names it, for messages
  std::string target;     // the file replaced: `name` with symbolic links followed
  std::string temporary;  // the new content until it is renamed; empty when written in place
  std::string backup;     // a second name of the earlier target while the set is committed
  bool existed = false;
  bool replaced = false;
  int fd = -1;
};

namespace {

constexpr std::size_t kLongestSpareLeaf = 200;  // keeps spare names within NAME_MAX

// Writes into a staged file; closing it makes the content durable.
class StagedSink : public ByteSink {
 public:
  StagedSink(ReplacementSet::Staged& staged, FileOperations& files)
      : staged_(staged), files_(files) {}

  void write(std::string_view bytes) override {
    while (!bytes.empty()) {
      ssize_t count = files_.write(staged_.fd, bytes.data(), bytes.size());
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) fail();
      bytes.remove_prefix(static_cast<std::size_t>(count));
    }
  }

  void close() override {
    // A device or a file system that cannot sync says EINVAL; that is no failure to write.
    if (files_.fsync(staged_.fd) != 0 && errno != EINVAL && errno != ENOTSUP) fail();
    int fd = std::exchange(staged_.fd, -1);
    if (files_.close(fd) != 0 && errno != EINTR) fail();
  }

 private:
  [[noreturn]] void fail() { throw RunFailure{RunFailure::Kind::kWriteFailed, staged_.name}; }

  ReplacementSet::Staged& staged_;
  FileOperations& files_;
};

}  // namespace

ReplacementSet::ReplacementSet(FileOperations& files) : files_(files) {}

ReplacementSet::~ReplacementSet() {
  for (const auto& staged : staged_) {
    if (staged->fd >= 0) files_.close(staged->fd);
    if (!staged->temporary.empty()) {
      files_.unlink(staged->temporary);
      cleanup_.release(staged->temporary);
    }
  }
}

std::string ReplacementSet::spareName(const std::string& target, const char* purpose) {
  std::string folder = folderOf(target);
  std::string leaf = target.substr(folder.size(), kLongestSpareLeaf);
  return folder + "." + leaf + "." + std::to_string(processId()) + "-" +
         std::to_string(spareNumber_++) + ".gagwit-" + purpose;
}

int ReplacementSet::createTemporary(Staged& staged, int& error) {
  SignalsHeld held;
  for (;;) {
    std::string temporary = spareName(staged.target, "new");
    int fd = files_.createNew(temporary);
    if (fd >= 0) {
      staged.temporary = std::move(temporary);
      cleanup_.add(staged.temporary);
      return fd;
    }
    if (errno != EEXIST) {
      error = errno;
      return -1;
    }
  }
}

std::unique_ptr<ByteSink> ReplacementSet::add(const std::string& name) {
  // No file can be made under an empty name, or one that names a folder by its final separator.
  if (folderOf(name).size() == name.size()) throw RunFailure{RunFailure::Kind::kCreateFailed, name};
  auto staged = std::make_unique<Staged>();
  staged->name = name;
  staged->target = followLinks(name);
  FileKind kind = fileKind(staged->target);
  staged->existed = kind != FileKind::kMissing;
  bool regular = kind != FileKind::kOther;
  int createError = 0;
  if (regular) staged->fd = createTemporary(*staged, createError);
  if (staged->fd >= 0 && staged->existed) keepAttributes(staged->fd, staged->target);
  // In place: a device or other special file, or a file whose folder takes no new entry.
  bool folderRefused = createError == EACCES || createError == EPERM;
  if (staged->fd < 0 && staged->existed && (!regular || folderRefused)) {
    staged->fd = files_.openToRewrite(staged->target);
  }
  if (staged->fd < 0) throw RunFailure{RunFailure::Kind::kCreateFailed, name};
  staged_.push_back(std::move(staged));
  return std::make_unique<StagedSink>(*staged_.back(), files_);
}

// Gives the earlier target a second name, so that it can be put back if a later rename fails.
// Where the file system has no hard links, the earlier content cannot be kept.
void ReplacementSet::keepEarlier(Staged& staged) {
  for (;;) {
    std::string backup = spareName(staged.target, "old");
    if (files_.link(staged.target, backup) == 0) {
      staged.backup = std::move(backup);
      return;
    }
    if (errno != EEXIST) return;
  }
}

void ReplacementSet::commit() {
  SignalsHeld held;
  std::size_t last = staged_.size();
  for (std::size_t i = 0; i < staged_.size(); ++i) {
    if (!staged_[i]->temporary.empty()) last = i;
  }
  for (std::size_t i = 0; i < staged_.size(); ++i) {
    Staged& staged = *staged_[i];
    if (staged.temporary.empty()) continue;
    if (staged.existed && i != last) keepEarlier(staged);
    if (files_.rename(staged.temporary, staged.target) != 0) {
      undo(i);
      throw RunFailure{RunFailure::Kind::kWriteFailed, staged.name};
    }
    staged.replaced = true;
    cleanup_.release(staged.temporary);
    staged.temporary.clear();
  }
  for (const auto& staged : staged_) {
    if (!staged->backup.empty()) files_.unlink(staged->backup);
  }
  syncDirectories();
}

// Puts back what the files before `failed` held before the commit.
void ReplacementSet::undo(std::size_t failed) {
  for (std::size_t i = 0; i <= failed; ++i) {
    Staged& staged = *staged_[i];
    if (staged.replaced && !staged.backup.empty()) {
      files_.rename(staged.backup, staged.target);
    } else if (staged.replaced && !staged.existed) {
      files_.unlink(staged.target);
    } else if (!staged.backup.empty()) {
      files_.unlink(staged.backup);
    }
  }
}

// Makes the renames durable. The files are in place already, so a failure here changes nothing.
void ReplacementSet::syncDirectories() {
  std::set<std::string> directories;
  for (const auto& staged : staged_) {
    if (staged->replaced) directories.insert(folderOf(staged->target));
  }
  for (const std::string& directory : directories) files_.syncFolder(directory);
}

}  // namespace gagwit
