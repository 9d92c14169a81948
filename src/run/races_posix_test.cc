// Runs of the built programs while another account changes, as fast as it can, the names they
// are about to act on: the display names, a folder on their way, the collection's name, the
// import's output, each flipped between a file, a symbolic link to the runner's own files, a hard
// link and a folder. Whatever the timing, a run exits 0 or 1 and changes nothing of the runner's
// but the display files and the program's own files beside them.

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "testing/fixtures.h"
#include "testing/other_users.h"
#include "testing/test_process.h"

namespace gagwit {
namespace {

using testing::Account;
using testing::readFile;
using testing::RunResult;
using testing::writeFile;

const Account kRunner = {64100, 64100, {64100}};
const Account kStranger = {64101, 64101, {64101}};

// How many runs of each kind: GAGWIT_RACE_RUNS, or a few dozen.
int runsOfEachKind() {
  const char* runs = std::getenv("GAGWIT_RACE_RUNS");
  return runs != nullptr && std::atoi(runs) > 0 ? std::atoi(runs) : 40;
}

// The kernel's fs.protected_symlinks, set to `value` where this process may, for as long as it
// lives; with it on, the kernel itself refuses a stranger's link in a shared folder.
class ProtectedSymlinks {
 public:
  explicit ProtectedSymlinks(const std::string& value) : earlier_(read()) {
    if (earlier_ != value && write(value)) changed_ = true;
  }
  ~ProtectedSymlinks() {
    if (changed_) write(earlier_);
  }
  static std::string read() {
    std::ifstream in(kPath);
    std::string value;
    in >> value;
    return value.empty() ? "unknown" : value;
  }

 private:
  static constexpr const char* kPath = "/proc/sys/fs/protected_symlinks";
  static bool write(const std::string& value) {
    std::ofstream out(kPath);
    return static_cast<bool>(out << value << "\n" << std::flush);
  }

  std::string earlier_;
  bool changed_ = false;
};

class RacesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GAGWIT_REQUIRE_OTHER_USERS();
    make(runner, kRunner, 0755);
    make(shared, {0, 0, {}}, 01777);
    for (const auto& [name, bytes] : kept) writeFile(runner + "/" + name, bytes);
    chownAll(runner, kRunner);
  }

  // Makes the folder `path` of `account` with `mode`.
  static void make(const std::string& path, const Account& account, mode_t mode) {
    testing::makeFolder(path);
    ASSERT_EQ(::chown(path.c_str(), account.user, account.group), 0);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
  }
  static void chownAll(const std::string& folder, const Account& account) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      ASSERT_EQ(::lchown(entry.path().c_str(), account.user, account.group), 0);
    }
  }

  // What of the runner's files changed, or "".
  std::string changedFiles() const {
    std::string changed;
    for (const auto& [name, bytes] : kept) {
      if (readFile(runner + "/" + name) != bytes) changed += " " + name;
    }
    return changed;
  }

  testing::TempDir dir;                 // everyone may reach it
  std::string runner = dir / "runner";  // the runner's own folder
  std::string shared = dir / "shared";  // sticky, and all may write it, as /tmp
  // The runner's files, which no run may change: the inputs, and decoys named as the files a run
  // writes are.
  const std::string collection = "***\r\nA joke.\r\n***\r\nAnother joke.\r\n***\r\n";
  std::map<std::string, std::string> kept = {
      {"gagwit.cfg",
       testing::configFor(shared + "/data.dat", shared + "/d/k.ans", shared + "/j.txt")},
      {"rotation.cfg",
       testing::configFor(runner + "/jokes.dat", shared + "/d/k.ans", shared + "/d/p.txt")},
      {"jokes.dat", collection},
      {"in.txt", "A joke.\n%\nAnother joke.\n"},
      {"decoy", "the runner's own file\r\n"},
      {"k.ans", "the runner's own file named as the colour display file\r\n"},
      {"j.txt", "the runner's own file named as the plain display file\r\n"},
      {".j.txt.gagwit-lock", "named as a lock file\r\n"},
  };
};

// The stranger's loop: one change a call, round the names it flips.
class Flipper {
 public:
  Flipper(std::string shared, std::string runner, std::string collection)
      : shared_(std::move(shared)),
        runner_(std::move(runner)),
        collection_(std::move(collection)) {}

  bool operator()() {
    if (!dropped_) {
      dropped_ = ::setgroups(0, nullptr) == 0 &&
                 ::setresgid(kStranger.group, kStranger.group, kStranger.group) == 0 &&
                 ::setresuid(kStranger.user, kStranger.user, kStranger.user) == 0;
      if (!dropped_) return false;
      ::umask(0);
    }
    // Now at once, now after a while: a run meets each name now steady, now changing. The
    // names change in turn, each round its own states: a file half the time.
    ::usleep((step_ * 7919) % 5 == 0 ? 500 : 0);
    unsigned turn = step_++;
    unsigned state = turn / 3;
    switch (turn % 3) {
      case 0:
        switch (state % 6) {
          case 1:
            return link(runner_ + "/decoy", shared_ + "/j.txt");
          case 3:
            return hardLink(runner_ + "/decoy", shared_ + "/j.txt");
          case 5:
            return link(runner_ + "/gagwit.cfg", shared_ + "/j.txt");
          default:
            return file(shared_ + "/j.txt", "the stranger's bulletin\r\n");
        }
      case 1:
        if (state % 3 == 2) return link(runner_ + "/decoy", shared_ + "/data.dat");
        return file(shared_ + "/data.dat", collection_);
      default:
        return folderOrLink(state % 3 == 2);
    }
  }

 private:
  // Puts a file of the stranger's holding `bytes` at `name`, in one step.
  bool file(const std::string& name, const std::string& bytes) {
    std::string fresh = name + ".new";
    std::FILE* out = std::fopen(fresh.c_str(), "wb");
    if (out == nullptr) return false;
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    ::chmod(fresh.c_str(), 0666);
    return ::rename(fresh.c_str(), name.c_str()) == 0;
  }
  // Puts a symbolic link to `target` at `name`, in one step.
  bool link(const std::string& target, const std::string& name) {
    std::string fresh = name + ".link";
    ::unlink(fresh.c_str());
    return ::symlink(target.c_str(), fresh.c_str()) == 0 &&
           ::rename(fresh.c_str(), name.c_str()) == 0;
  }
  // Puts a second name of `target` at `name`, where the kernel lets a stranger make one.
  bool hardLink(const std::string& target, const std::string& name) {
    std::string fresh = name + ".hard";
    ::unlink(fresh.c_str());
    if (::link(target.c_str(), fresh.c_str()) != 0) return true;  // fs.protected_hardlinks
    return ::rename(fresh.c_str(), name.c_str()) == 0;
  }
  // Makes the folder d on the display files' way a link to the runner's folder, or a folder
  // again, by renaming the folder aside and back.
  bool folderOrLink(bool toLink) {
    std::string name = shared_ + "/d";
    std::string aside = shared_ + "/d.aside";
    if (toLink) {
      struct stat info;
      if (::lstat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        ::rename(name.c_str(), aside.c_str());
      }
      return link(runner_, name);
    }
    if (::mkdir(aside.c_str(), 0777) != 0 && errno != EEXIST) return false;
    ::chmod(aside.c_str(), 0777);
    ::unlink(name.c_str());
    return ::rename(aside.c_str(), name.c_str()) == 0;
  }

  std::string shared_;
  std::string runner_;
  std::string collection_;
  bool dropped_ = false;
  unsigned step_ = 0;
};

TEST_F(RacesTest, AStrangerSwappingNamesChangesNothingOfTheRunners) {
  ProtectedSymlinks off("0");
  std::string protectedSymlinks = ProtectedSymlinks::read();
  RecordProperty("fs.protected_symlinks", protectedSymlinks);
  std::printf("fs.protected_symlinks = %s during the races\n", protectedSymlinks.c_str());
  testing::BackgroundLoop stranger(Flipper(shared, runner, collection));
  struct Kind {
    const char* what;
    std::vector<std::string> arguments;
    bool import;
  } kinds[] = {
      {"gagwit", {runner + "/gagwit.cfg"}, false},
      {"gagwit --no-repeat", {"--no-repeat", runner + "/rotation.cfg"}, false},
      {"gagwit-import -o", {"--quiet", "-o", shared + "/d/out.dat", runner + "/in.txt"}, true},
  };
  std::map<std::string, int> statuses;
  for (int run = 0; run < runsOfEachKind(); ++run) {
    for (const Kind& kind : kinds) {
      RunResult result = kind.import
                             ? testing::runImportBinaryAs(kRunner, dir.path(), kind.arguments)
                             : testing::runBinaryAs(kRunner, dir.path(), kind.arguments);
      ++statuses[std::string(kind.what) + " " + std::to_string(result.status)];
      ASSERT_TRUE(result.status == 0 || result.status == 1)
          << kind.what << " exited " << result.status << ": " << result.err;
      std::string changed = changedFiles();
      ASSERT_EQ(changed, "") << kind.what << " changed the runner's" << changed << " ("
                             << result.err << ")";
    }
  }
  // A change may fail where a run has just made or moved a file; the loop counts up to 100.
  std::printf("the stranger's changes that failed: %d\n", stranger.stop());
  for (const auto& [what, count] : statuses) std::printf("%s: %d runs\n", what.c_str(), count);
}

}  // namespace
}  // namespace gagwit
