// Whole runs, in this process, on display files that others share: readers that hold them open,
// other runs, other users.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "display/spare_files.h"
#include "os/system_wrapper.h"
#include "testing/faulty_run.h"
#include "testing/faulty_system.h"
#include "testing/test_process.h"

namespace gagwit {
namespace {

using testing::FaultySystem;
using testing::readFile;
using testing::RunFaultsTest;
using testing::shown;
using testing::SystemCall;
using testing::writeFile;

// A display file held open by a reader (on Windows), and another run's lock on one: the run waits
// as long as the system's clock says, without the test waiting, and fails if it is not let go.
TEST_F(RunFaultsTest, ARunWaitsForWhatHoldsADisplayFileUpToItsTime) {
  const std::string held = ": another program holds the file open";
  const std::string locked = ": another run is writing it";
  struct Case {
    const char* comment;
    SystemCall call;  // the call that fails until let go of
    Error error;
    std::uint64_t letGoAfter;  // milliseconds; 0: never
    std::uint64_t waited;      // milliseconds, when never let go of
    std::string err;           // empty: the run succeeds
  } cases[] = {
      {"a reader lets go within 30 seconds", SystemCall::kRename, kHeldOpen, 29'000, 0, ""},
      {"a reader holds on", SystemCall::kRename, kHeldOpen, 0, 30'000,
       shown("Cannot write Display file! - ", dir / "joke.txt" + held)},
      {"another run finishes within 60 seconds", SystemCall::kLock, EWOULDBLOCK, 59'000, 0, ""},
      // The locks are taken in the order of their names.
      {"another run holds on", SystemCall::kLock, EWOULDBLOCK, 0, 60'000,
       shown("Cannot write Display file! - ", dir / "joke.ans" + locked)},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.comment);
    writeEarlierPair();
    FaultySystem system;
    system.failCall(test.call, 1, test.error, 0);
    system.afterPause = [&] {
      if (test.letGoAfter != 0 && system.paused() >= test.letGoAfter) system.stopFailing();
    };
    int status = run(system);
    EXPECT_EQ(status, test.err.empty() ? 0 : 1);
    EXPECT_EQ(err.str(), test.err);
    expectCleanEnd(system, status);
    if (test.letGoAfter == 0) {
      EXPECT_EQ(system.paused(), test.waited);
    }
  }
}

// The lock is the system's: one taken elsewhere (by another open of its file, as another run
// would) holds a run off; the run's own are taken in one order and let go of when it ends.
TEST_F(RunFaultsTest, ARunTakesTheLocksOfBothDisplayFilesInOneOrder) {
  std::unique_ptr<FileLock> held;
  ASSERT_EQ(realSystem().lockFile(lockFileName(dir / "joke.txt"), true, held), 0);
  FaultySystem system;
  EXPECT_EQ(run(system), 1);
  EXPECT_EQ(err.str(), shown("Cannot write Display file! - ",
                             dir / "joke.txt" + ": another run is writing it"));
  EXPECT_EQ(system.paused(), 60'000u);
  held.reset();
  writeEarlierPair();
  FaultySystem again;
  EXPECT_EQ(run(again), 0) << err.str();
  std::vector<std::string> locked;
  for (const testing::CallRecord& call : again.calls()) {
    if (call.call == SystemCall::kLock) locked.push_back(call.name);
  }
  EXPECT_EQ(locked, (std::vector<std::string>{lockFileName(dir / "joke.ans"),
                                              lockFileName(dir / "joke.txt")}));
  EXPECT_EQ(testing::lockFilesIn(dir.path()),
            (std::vector<std::string>{".joke.ans.gagwit-lock", ".joke.txt.gagwit-lock"}));
  // Let go of: this process can take them again.
  EXPECT_EQ(realSystem().lockFile(lockFileName(dir / "joke.ans"), false, held), 0);
}

// A display file that is a symbolic link is locked where its file is: beside the target, as any
// other name of that file is locked, and not beside the link.
TEST_F(RunFaultsTest, ALinkedDisplayFileIsLockedBesideTheFileItLeadsTo) {
  if (!testing::makeSymbolicLink("probe", dir / "probe")) GTEST_SKIP() << "no symbolic links";
  std::filesystem::remove(dir / "probe");
  testing::TempDir elsewhere;
  writeFile(elsewhere / "real.ans", testing::kEarlierColour);
  std::filesystem::remove(dir / "joke.ans");
  ASSERT_TRUE(testing::makeSymbolicLink(elsewhere / "real.ans", dir / "joke.ans"));
  FaultySystem system;
  ASSERT_EQ(run(system), 0) << err.str();
  EXPECT_EQ(readFile(elsewhere / "real.ans"), joke.colour());
  EXPECT_EQ(testing::lockFilesIn(elsewhere.path()),
            (std::vector<std::string>{".real.ans.gagwit-lock"}));
  EXPECT_EQ(testing::lockFilesIn(dir.path()), (std::vector<std::string>{".joke.txt.gagwit-lock"}));
  std::filesystem::remove(dir / "joke.ans");
}

// The running system, except that the display files are another user's (1002, of the group
// 2000) with the permission bits `mode`, the run's new files are made as 1001:1001, and giving a
// new file another owner or group answers as the test says, without reaching the system.
class ForeignDisplayFiles : public SystemWrapper {
 public:
  ForeignDisplayFiles(std::uint32_t mode, Error ownerAnswer, Error groupAnswer,
                      std::uint32_t displayOwner = 1002, std::string groupMap = {})
      : SystemWrapper(realSystem()),
        mode_(mode),
        owner_(ownerAnswer),
        group_(groupAnswer),
        displayOwner_(displayOwner),
        groupMap_(std::move(groupMap)) {}

  // With a group map, the process runs in a user namespace that maps the groups it names.
  Error openForReading(const std::string& name, std::unique_ptr<ReadableFile>& file) override {
    bool mapped = name == "/proc/self/gid_map" && !groupMap_.empty();
    return SystemWrapper::openForReading(mapped ? groupMap_ : name, file);
  }

  Error statusAt(Folder& folder, const std::string& entry, FileStatus& status) override {
    Error error = SystemWrapper::statusAt(folder, entry, status);
    if (error == 0 && (entry == "joke.txt" || entry == "joke.ans")) {
      status.owner = displayOwner_;
      status.group = 2000;
      status.mode = mode_;
    }
    return error;
  }
  Error createNewAt(Folder& folder, const std::string& entry,
                    std::unique_ptr<WritableFile>& file) override {
    Error error = SystemWrapper::createNewAt(folder, entry, file);
    if (error == 0) file = std::make_unique<Answering>(*this, std::move(file));
    return error;
  }

  std::vector<std::string> changes;  // "owner 1002", "group 2000", in order

 private:
  class Answering : public WritableFile {
   public:
    Answering(ForeignDisplayFiles& system, std::unique_ptr<WritableFile> file)
        : system_(system), file_(std::move(file)) {}
    Error write(const char* bytes, std::size_t size, std::size_t& count) override {
      return file_->write(bytes, size, count);
    }
    Error sync() override { return file_->sync(); }
    // A new file of the run's: made as 1001:1001.
    Error status(FileStatus& status) override {
      Error error = file_->status(status);
      status.owner = status.group = 1001;
      return error;
    }
    Error setLength(std::uint64_t size) override { return file_->setLength(size); }
    Error setMode(std::uint32_t mode) override { return file_->setMode(mode); }
    Error setOwner(std::uint32_t owner) override {
      system_.changes.push_back("owner " + std::to_string(owner));
      return system_.owner_;
    }
    Error setGroup(std::uint32_t group) override {
      system_.changes.push_back("group " + std::to_string(group));
      return system_.group_;
    }
    Error close() override { return file_->close(); }

   private:
    ForeignDisplayFiles& system_;
    std::unique_ptr<WritableFile> file_;
  };

  std::uint32_t mode_;
  Error owner_;
  Error group_;
  std::uint32_t displayOwner_;
  std::string groupMap_;  // a file that stands for /proc/self/gid_map
};

// Display files of another user's, with a sysop in their group: what their readers need is kept,
// or the run fails before anything is renamed.
TEST_F(RunFaultsTest, TheOwnerAndGroupThatReadersNeedAreKept) {
  const std::string group = ": cannot keep its group 2000";
  const std::string owner = ": cannot keep its owner 1002";
  struct Case {
    const char* comment;
    std::uint32_t mode;
    Error ownerAnswer;
    Error groupAnswer;
    std::string err;  // empty: the run succeeds
  } cases[] = {
      {"the group reads it: the group is kept, the owner need not be", 0640, EPERM, 0, ""},
      {"the group reads it, and the group cannot be kept", 0640, EPERM, EPERM,
       shown("Cannot write Display file! - ", dir / "joke.txt" + group)},
      {"only the owner reads it, and the owner cannot be kept", 0600, EPERM, 0,
       shown("Cannot write Display file! - ", dir / "joke.txt" + owner)},
      {"everyone reads it: neither need be kept", 0644, EPERM, EPERM, ""},
      {"root keeps both", 0600, 0, 0, ""},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.comment);
    writeEarlierPair();
    ForeignDisplayFiles foreign(test.mode, test.ownerAnswer, test.groupAnswer);
    FaultySystem system(foreign);
    int status = run(system);
    EXPECT_EQ(err.str(), test.err);
    expectCleanEnd(system, status);
    // The group first, then the owner, for each file; nothing more after a failure.
    std::vector<std::string> changes = {"group 2000", "owner 1002", "group 2000", "owner 1002"};
    if (!test.err.empty()) changes.resize(test.groupAnswer != 0 ? 1 : 2);
    EXPECT_EQ(foreign.changes, changes);
  }
}

// Where the owner or group need not or cannot be kept for a reason of their own: root reads
// without owning, and a group that the user namespace of the run does not map is no group it
// could give (a service's PrivateUsers=): said so, not as the number the system shows for it.
TEST_F(RunFaultsTest, RootNeedsNoOwnerKeptAndAnUnmappedGroupIsSaidToBe) {
  testing::TempDir elsewhere;
  testing::writeFile(elsewhere / "gid_map",
                     "         0          0          1\n      1001       1001 1\n");
  struct Case {
    const char* comment;
    std::uint32_t mode;
    std::uint32_t owner;
    std::string groupMap;
    std::string err;  // empty: the run succeeds
  } cases[] = {
      {"only root reads it", 0600, 0, "", ""},
      {"the group reads it, and the group is not mapped here", 0640, 1002, elsewhere / "gid_map",
       shown("Cannot write Display file! - ",
             dir / "joke.txt" +
                 ": its group is not mapped here (a user namespace, such as the service's "
                 "PrivateUsers=)")},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.comment);
    writeEarlierPair();
    ForeignDisplayFiles foreign(test.mode, EPERM, EPERM, test.owner, test.groupMap);
    FaultySystem system(foreign);
    int status = run(system);
    EXPECT_EQ(err.str(), test.err);
    expectCleanEnd(system, status);
  }
}

// The running system as user 1001 sees it, where the display files are user 1002's and their
// folder is a sticky one of root's (`folderOwner` 0) or the user's own.
class StickyFolder : public SystemWrapper {
 public:
  StickyFolder(std::string folder, std::uint32_t folderOwner)
      : SystemWrapper(realSystem()), folder_(std::move(folder)), folderOwner_(folderOwner) {}

  std::uint32_t userId() override { return 1001; }
  Error statusAt(Folder& folder, const std::string& entry, FileStatus& status) override {
    Error error = SystemWrapper::statusAt(folder, entry, status);
    if (error == 0 && entry.empty() && folder.name() == folder_) {
      status.mode |= 01777;
      status.owner = folderOwner_;
    } else if (error == 0 && (entry == "joke.txt" || entry == "joke.ans")) {
      status.owner = 1002;
    }
    return error;
  }

 private:
  std::string folder_;
  std::uint32_t folderOwner_;
};

// A user may not replace another user's files in a shared sticky folder: the run writes them in
// place where it may, or fails, and makes nothing it could not remove.
TEST_F(RunFaultsTest, AnotherUsersFilesInAStickyFolderAreWrittenInPlace) {
  struct Case {
    const char* comment;
    std::uint32_t folderOwner;
    Error rewriteError;  // of opening a display file to write it in place
    int status;
    std::string err;
    bool replaced;  // through new files
  } cases[] = {
      {"writable files", 0, 0, 0, "", false},
      {"files this user may not write", 0, EACCES, 1,
       shown("Cannot write Display file! - ", dir / "joke.txt" + ": Permission denied"), false},
      {"the folder is this user's", 1001, 0, 0, "", true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.comment);
    writeEarlierPair();
    StickyFolder sticky(dir.path() + "/", test.folderOwner);
    FaultySystem system(sticky);
    if (test.rewriteError != 0) system.failCall(SystemCall::kOpenToRewrite, 1, test.rewriteError);
    EXPECT_EQ(run(system), test.status);
    EXPECT_EQ(err.str(), test.err);
    expectCleanEnd(system, test.status);
    auto made = [&](SystemCall call) {
      return std::any_of(system.calls().begin(), system.calls().end(),
                         [&](const testing::CallRecord& record) { return record.call == call; });
    };
    EXPECT_EQ(made(SystemCall::kCreateNew), test.replaced);
    EXPECT_EQ(made(SystemCall::kOpenToRewrite), !test.replaced);
  }
}

// The running system as user 1001 sees it, where the test's folder is a sticky one of user
// `folderOwner` with the permission bits `folderMode`, its files are the user's own, and its
// symbolic links are those of the users `linkOwners` gives by their names.
class SharedFolderLinks : public SystemWrapper {
 public:
  SharedFolderLinks(std::string folder, std::uint32_t folderMode, std::uint32_t folderOwner,
                    std::map<std::string, std::uint32_t> linkOwners)
      : SystemWrapper(realSystem()),
        folder_(std::move(folder)),
        folderMode_(folderMode),
        folderOwner_(folderOwner),
        linkOwners_(std::move(linkOwners)) {}

  std::uint32_t userId() override { return 1001; }
  Error statusAt(Folder& folder, const std::string& entry, FileStatus& status) override {
    Error error = SystemWrapper::statusAt(folder, entry, status);
    if (error != 0) return error;
    if (entry.empty() && folder.name() == folder_) {
      status.mode = folderMode_;
      status.owner = folderOwner_;
    } else if (status.type == FileType::kSymbolicLink && linkOwners_.contains(entry)) {
      status.owner = linkOwners_.at(entry);
    } else if ((folder.name() + entry).starts_with(folder_)) {
      status.owner = 1001;
    }
    return error;
  }

 private:
  std::string folder_;
  std::uint32_t folderMode_;
  std::uint32_t folderOwner_;
  std::map<std::string, std::uint32_t> linkOwners_;
};

// A link that another user planted in a shared folder is not followed, as the kernel would not
// follow it, whichever link of a chain it is: the file it points to stays as it was. The user's
// own links, and the folder owner's, are followed, and so is any link in a sticky folder that not
// all may write.
TEST_F(RunFaultsTest, AStrangersLinkInASharedFolderIsNotFollowed) {
  if (!testing::makeSymbolicLink("probe", dir / "probe")) GTEST_SKIP() << "no symbolic links";
  std::filesystem::remove(dir / "probe");
  testing::TempDir elsewhere;
  auto refused = [&](const std::string& link) {
    return shown("Cannot write Display file! - ",
                 dir / link +
                     ": a symbolic link of user 1002 in a folder that all may write, which only "
                     "its owner or the folder's may follow");
  };
  struct Case {
    const char* comment;
    std::uint32_t folderMode;
    std::uint32_t folderOwner;
    std::map<std::string, std::uint32_t> linkOwners;  // joke.txt, and hop where it is a chain
    std::string err;                                  // empty: the run succeeds, through the links
  } cases[] = {
      {"another user's link", 01777, 0, {{"joke.txt", 1002}}, refused("joke.txt")},
      {"the user's own link", 01777, 0, {{"joke.txt", 1001}}, ""},
      {"the folder owner's link", 01777, 1003, {{"joke.txt", 1003}}, ""},
      {"another user's link where not all may write", 01775, 0, {{"joke.txt", 1002}}, ""},
      {"a chain of the user's link to another user's",
       01777,
       0,
       {{"joke.txt", 1001}, {"hop", 1002}},
       refused("hop")},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.comment);
    writeFile(elsewhere / "secret", "secret");
    std::filesystem::remove(dir / "joke.txt");
    std::filesystem::remove(dir / "hop");
    if (test.linkOwners.contains("hop")) {
      ASSERT_TRUE(testing::makeSymbolicLink(elsewhere / "secret", dir / "hop"));
      ASSERT_TRUE(testing::makeSymbolicLink("hop", dir / "joke.txt"));
    } else {
      ASSERT_TRUE(testing::makeSymbolicLink(elsewhere / "secret", dir / "joke.txt"));
    }
    SharedFolderLinks shared(dir.path() + "/", test.folderMode, test.folderOwner, test.linkOwners);
    FaultySystem system(shared);
    int status = run(system);
    EXPECT_EQ(err.str(), test.err);
    EXPECT_EQ(status, test.err.empty() ? 0 : 1);
    EXPECT_EQ(readFile(elsewhere / "secret"), test.err.empty() ? joke.plain() : "secret");
  }
  std::filesystem::remove(dir / "hop");
}

}  // namespace
}  // namespace gagwit
