// Whole runs, in this process, with calls to the system failing.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "display/spare_files.h"
#include "jokes/joke_selection.h"
#include "run/console_screen.h"
#include "run/run_driver.h"
#include "testing/aged_system.h"
#include "testing/bulletin.h"
#include "testing/faulty_system.h"
#include "testing/fixtures.h"
#include "testing/test_process.h"

namespace gagwit {
namespace {

using testing::Bulletin;
using testing::FaultySystem;
using testing::kEarlierColour;
using testing::kEarlierPlain;
using testing::listFolder;
using testing::readFile;
using testing::SystemCall;
using testing::TempDir;
using testing::writeFile;

const std::vector<std::string> kUntouched = {"gagwit.cfg", "joke.ans", "joke.txt", "jokes.dat"};

// Calls whose failure a run can do without: the owner is kept where the system lets us, a
// second name is only a means of undoing, a backup that cannot be removed is cleared by a later
// run, and the console never stops a run.
const std::set<SystemCall> kHarmless = {SystemCall::kSetOwner, SystemCall::kLink,
                                        SystemCall::kUnlink, SystemCall::kWriteConsole};
// Calls that are made again while another program holds their file open.
const std::set<SystemCall> kRetriedWhileHeld = {SystemCall::kRename, SystemCall::kUnlink,
                                                SystemCall::kOpenToRewrite};
// Calls that are made again when they fail with EINTR.
const std::set<SystemCall> kRetried = {
    SystemCall::kOpenForReading, SystemCall::kRead,       SystemCall::kCreateNew,
    SystemCall::kOpenToRewrite,  SystemCall::kWrite,      SystemCall::kSync,
    SystemCall::kClose,          SystemCall::kSyncFolder, SystemCall::kLock};

class RunFaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A joke long enough to take several writes.
    jokes = "***\r\n";
    for (int i = 0; i < 4000; ++i) {
      joke.joke.push_back("A long joke, line " + std::to_string(i));
      jokes += joke.joke.back() + "\r\n";
    }
    jokes += "***\r\n";
    writeFile(dir / "jokes.dat", jokes);
    config = "Joke\r\n" + (dir / "jokes.dat") + "\r\ngrey\r\ngrey\r\n" + (dir / "joke.ans") +
             "\r\n" + (dir / "joke.txt") + "\r\n";
    writeFile(dir / "gagwit.cfg", config);
    writeEarlierPair();
  }

  void writeEarlierPair() {
    writeFile(dir / "joke.txt", kEarlierPlain);
    writeFile(dir / "joke.ans", kEarlierColour);
  }

  int run(System& system) {
    out.str("");
    err.str("");
    ConsoleStream outStream(out, false);
    ConsoleStream errStream(err, false);
    ConsoleScreen screen(outStream, errStream);
    return runGagwit(
        dir / "gagwit.cfg", screen, [](std::uint64_t) { return 1; }, system);
  }

  // What is wrong with what a run that met the faults of `system` left, or "" when nothing is:
  // it should leave the whole new pair and status 0, or a message, status 1 and the earlier pair
  // untouched (when `bothEarlier`; otherwise each file the earlier one or the whole new one, and
  // spare files may stay); no temporary unless its removal failed, and the inputs as they were.
  std::string wrongEnd(const FaultySystem& system, int status, bool bothEarlier = true) {
    if (system.exhausted()) return "a run that never ends its calls";
    // Only a file whose removal or undoing failed may stay; a later run clears it.
    bool mayLeave = system.hitOne(SystemCall::kUnlink) || !bothEarlier;
    for (const std::string& name : listFolder(dir.path())) {
      if (mayLeave && name.find(".gagwit-") != std::string::npos) {
        std::filesystem::remove(dir / name);
      }
    }
    std::vector<std::string> left = listFolder(dir.path());
    if (left != kUntouched) return "left " + joined(left);
    if (readFile(dir / "gagwit.cfg") != config) return "the configuration changed";
    if (readFile(dir / "jokes.dat") != jokes) return "the joke data file changed";
    std::string plain = readFile(dir / "joke.txt");
    std::string colour = readFile(dir / "joke.ans");
    if (status == 0) {
      if (!err.str().empty()) return "status 0 with the message " + err.str();
      if (plain != joke.plain() || colour != joke.colour()) return "status 0 without the new pair";
      return "";
    }
    if (status != 1) return "status " + std::to_string(status);
    if (!err.str().ends_with("\n")) return "no whole message: " + err.str();
    bool plainKept = plain == kEarlierPlain || (!bothEarlier && plain == joke.plain());
    bool colourKept = colour == kEarlierColour || (!bothEarlier && colour == joke.colour());
    if (!plainKept || !colourKept) return "a failed run changed the pair: " + err.str();
    return "";
  }

  void expectCleanEnd(const FaultySystem& system, int status, bool bothEarlier = true) {
    EXPECT_EQ(wrongEnd(system, status, bothEarlier), "");
  }

  static std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : " ") + name;
    return text;
  }

  TempDir dir;
  std::string config;
  std::string jokes;
  Bulletin joke{"Joke", {}, "\x1b[0;37;40m", "\x1b[0;37;40m"};  // what a run writes
  std::ostringstream out;
  std::ostringstream err;
};

// A failure message naming `name` as the 80-column console shows it: the name goes on a line of
// its own where it does not fit after the message (a long temporary folder).
std::string shown(const std::string& message, const std::string& name) {
  return message + (message.size() + name.size() > 80 ? "\n" : "") + name + "\n";
}

// Each case fails every call of a run in turn, one run per call, and stops at the first run that
// ends wrongly, naming the call that failed.
TEST_F(RunFaultsTest, EveryCallFailingInTurnEndsTheRunCleanly) {
  struct Case {
    const char* comment;
    Error error;
    int times;  // calls in a row that fail
  } cases[] = {
      {"an I/O error", EIO, 1},
      {"two failing calls in a row", ENOSPC, 2},
      {"an interrupted call", EINTR, 1},
      {"a file another program holds open for a moment", kHeldOpen, 1},
  };
  FaultySystem clean;
  ASSERT_EQ(run(clean), 0) << err.str();
  // A run that fails a call makes a few more (retries, undoing), never many more.
  const std::size_t mostCalls = 2 * clean.calls().size() + 50;
  for (const Case& test : cases) {
    auto harmless = [&](SystemCall call) {
      return kHarmless.contains(call) || (test.error == EINTR && kRetried.contains(call)) ||
             (test.error == kHeldOpen && kRetriedWhileHeld.contains(call));
    };
    int failures = 0;
    for (std::size_t nth = 1;; ++nth) {
      writeEarlierPair();
      FaultySystem system;
      system.failCall(SystemCall::kAny, static_cast<int>(nth), test.error, test.times);
      int status = run(system);
      bool anyHarm = !std::all_of(system.hitCalls().begin(), system.hitCalls().end(), harmless);
      // A second failing call may be the one that would undo the first.
      std::string wrong = wrongEnd(system, status, test.times == 1);
      if (wrong.empty() && status != (anyHarm ? 1 : 0)) {
        wrong = "status " + std::to_string(status) + " " + err.str();
      }
      if (wrong.empty() && nth > mostCalls) wrong = "a run that never ends its calls";
      if (!wrong.empty()) {
        const testing::CallRecord& call =
            system.calls().at(std::min(nth, system.calls().size()) - 1);
        FAIL() << test.comment << ": call " << nth << ", " << callName(call.call) << " "
               << call.name << ": " << wrong;
      }
      if (!system.hit()) break;  // every call was made to fail once
      failures += anyHarm;
    }
    EXPECT_GE(failures, 10) << test.comment;
  }
}

TEST_F(RunFaultsTest, AFileHeldOpenIsTriedAgainForThirtySeconds) {
  struct Case {
    const char* comment;
    std::uint64_t letGoAfter;  // milliseconds; 0: never
    int status;
    std::string err;
  } cases[] = {
      {"let go of before the time is up", 29'000, 0, ""},
      {"held for good", 0, 1,
       shown("Cannot write Display file! - ",
             dir / "joke.txt" + ": another program holds the file open")},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.comment);
    writeEarlierPair();
    FaultySystem system;
    system.failCall(SystemCall::kRename, 1, kHeldOpen, 0);
    system.afterPause = [&] {
      if (test.letGoAfter != 0 && system.paused() >= test.letGoAfter) system.stopFailing();
    };
    EXPECT_EQ(run(system), test.status);
    EXPECT_EQ(err.str(), test.err);
    expectCleanEnd(system, test.status);
    if (test.letGoAfter == 0) {
      EXPECT_EQ(system.paused(), 30'000u);
    }
  }
}

// Another run holds a display file's lock, and lets go in time or not.
TEST_F(RunFaultsTest, AnotherRunsLockIsWaitedForUpToSixtySeconds) {
  struct Case {
    const char* comment;
    std::uint64_t letGoAfter;  // milliseconds; 0: never
    int status;
    std::string err;
  } cases[] = {
      {"let go of before the time is up", 59'000, 0, ""},
      {"held for good", 0, 1,
       shown("Cannot write Display file! - ", dir / "joke.ans" + ": another run is writing it")},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.comment);
    writeEarlierPair();
    FaultySystem system;
    system.failCall(SystemCall::kLock, 1, EWOULDBLOCK, 0);
    system.afterPause = [&] {
      if (test.letGoAfter != 0 && system.paused() >= test.letGoAfter) system.stopFailing();
    };
    EXPECT_EQ(run(system), test.status);
    EXPECT_EQ(err.str(), test.err);
    expectCleanEnd(system, test.status);
    if (test.letGoAfter == 0) {
      EXPECT_EQ(system.paused(), 60'000u);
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

// The running system, except that the display files are another user's (1002, of the group
// 2000) with the permission bits `mode`, the run's new files are made as 1001:1001, and giving a
// new file another owner or group answers as the test says, without reaching the system.
class ForeignDisplayFiles : public SystemWrapper {
 public:
  ForeignDisplayFiles(std::uint32_t mode, Error ownerAnswer, Error groupAnswer)
      : SystemWrapper(realSystem()), mode_(mode), owner_(ownerAnswer), group_(groupAnswer) {}

  Error status(const std::string& name, FileStatus& status) override {
    Error error = SystemWrapper::status(name, status);
    bool fresh = name.ends_with(".gagwit-new");
    bool display = name.ends_with("/joke.txt") || name.ends_with("/joke.ans");
    if (error == 0 && (fresh || display)) {
      status.owner = fresh ? 1001 : 1002;
      status.group = fresh ? 1001 : 2000;
      if (display) status.mode = mode_;
    }
    return error;
  }
  Error createNew(const std::string& name, std::unique_ptr<WritableFile>& file) override {
    Error error = SystemWrapper::createNew(name, file);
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

// The running system as user 1001 sees it, where the display files are user 1002's and their
// folder is a sticky one of root's (`folderOwner` 0) or the user's own.
class StickyFolder : public SystemWrapper {
 public:
  StickyFolder(std::string folder, std::uint32_t folderOwner)
      : SystemWrapper(realSystem()), folder_(std::move(folder)), folderOwner_(folderOwner) {}

  std::uint32_t userId() override { return 1001; }
  Error status(const std::string& name, FileStatus& status) override {
    Error error = SystemWrapper::status(name, status);
    if (error == 0 && name == folder_) {
      status.mode |= 01777;
      status.owner = folderOwner_;
    } else if (error == 0 && (name.ends_with("/joke.txt") || name.ends_with("/joke.ans"))) {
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

TEST_F(RunFaultsTest, AReadErrorWhileCountingIsNoEndOfTheFile) {
  FaultySystem system;
  system.failCall(SystemCall::kRead, 2);  // the configuration's read, then the data file's
  EXPECT_EQ(run(system), 1);
  EXPECT_EQ(err.str(), shown("Cannot read Joke Data file! - ", dir / "jokes.dat"));
  expectCleanEnd(system, 1);
}

TEST_F(RunFaultsTest, ARandomSourceThatCannotBeReadFailsTheRun) {
  const std::string message = "Cannot draw a random joke! - ";
  const std::string source = "the system's random source: ";
  struct Case {
    const char* comment;
    Error error;
    int times;
    int status;
    std::string err;
  } cases[] = {
      {"an I/O error", EIO, 1, 1, shown(message, source + "Input/output error")},
      {"no random source at all", ENOSYS, 1, 1,
       shown(message, source + "Function not implemented")},
      {"interrupted, then read", EINTR, 3, 0, ""},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.comment);
    writeEarlierPair();
    FaultySystem system;
    system.failCall(SystemCall::kRandomBytes, 1, test.error, test.times);
    out.str("");
    err.str("");
    ConsoleStream outStream(out, false);
    ConsoleStream errStream(err, false);
    ConsoleScreen screen(outStream, errStream);
    auto chooseAtRandom = [&](std::uint64_t separators) {
      return chooseJokeAtRandom(system, separators);
    };
    EXPECT_EQ(runGagwit(dir / "gagwit.cfg", screen, chooseAtRandom, system), test.status);
    EXPECT_EQ(err.str(), test.err);
    EXPECT_TRUE(system.hitOne(SystemCall::kRandomBytes));
    expectCleanEnd(system, test.status);
  }
}

TEST_F(RunFaultsTest, AFolderThatCannotBeSyncedAtAllFailsNothing) {
  for (Error error : {EINVAL, ENOTSUP, EACCES}) {
    SCOPED_TRACE(error);
    writeEarlierPair();
    FaultySystem system;
    system.failCall(SystemCall::kSyncFolder, 1, error);
    EXPECT_EQ(run(system), 0) << err.str();
    EXPECT_TRUE(system.hit());
    expectCleanEnd(system, 0);
  }
}

// Where an earlier display file can get no second name (another user's file under protected
// hard links, a file system without hard links), it is swapped out in one step or copied, so that
// a failure later on still puts the earlier pair back; without any of them nothing is renamed.
TEST_F(RunFaultsTest, EarlierFilesThatGetNoSecondNameAreStillPutBack) {
  struct Fault {
    SystemCall call;
    int nth;
    Error error;
    int times;  // 0: every call from the nth on
  };
  const Fault noLinks = {SystemCall::kLink, 1, EPERM, 0};
  const Fault noSwaps = {SystemCall::kExchange, 1, EINVAL, 0};
  struct Case {
    const char* comment;
    std::vector<Fault> faults;
  } cases[] = {
      {"swapped out, then a folder sync fails", {noLinks, {SystemCall::kSyncFolder, 1, EIO, 1}}},
      {"the second swap fails", {noLinks, {SystemCall::kExchange, 2, EIO, 1}}},
      {"copied, then a folder sync fails",
       {noLinks, noSwaps, {SystemCall::kSyncFolder, 1, EIO, 1}}},
      {"copied, then the second rename fails",
       {noLinks, noSwaps, {SystemCall::kRename, 2, EIO, 1}}},
      // The two temporaries, then the copy.
      {"no copy either", {noLinks, noSwaps, {SystemCall::kCreateNew, 3, ENOSPC, 1}}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.comment);
    writeEarlierPair();
    FaultySystem system;
    for (const Fault& fault : test.faults) {
      system.failCall(fault.call, fault.nth, fault.error, fault.times);
    }
    EXPECT_EQ(run(system), 1);
    EXPECT_TRUE(system.hitOne(test.faults.back().call));
    expectCleanEnd(system, 1);
  }
}

TEST_F(RunFaultsTest, ARunClearsTheLeftoversBesideBothDisplayFiles) {
  testing::AgedSystem system;
  system.running = {101};
  struct Case {
    const char* entry;
    std::int64_t age;  // seconds
    bool stays;
  } cases[] = {
      {".joke.txt.100-0.gagwit-new", 7200, false},  // an ended run's, beside the plain file
      {".joke.ans.100-3.gagwit-old", 7200, false},  // and beside the colour file
      {".joke.ans.101-0.gagwit-new", 7200, true},   // a live run's
      {".joke.txt.102-0.gagwit-new", 600, true},    // changed less than an hour ago
  };
  for (const Case& test : cases) {
    writeFile(dir / test.entry, "x");
    system.ages[test.entry] = test.age;
  }
  EXPECT_EQ(run(system), 0) << err.str();
  for (const Case& test : cases) {
    SCOPED_TRACE(test.entry);
    EXPECT_EQ(testing::fileExists(dir / test.entry), test.stays);
  }
  EXPECT_TRUE(readFile(dir / "joke.txt") == joke.plain());
}

TEST_F(RunFaultsTest, EachTemporaryIsSyncedAfterItsLastWriteAndBeforeItsRename) {
  FaultySystem system;
  ASSERT_EQ(run(system), 0) << err.str();
  const std::vector<testing::CallRecord>& calls = system.calls();
  auto last = [&](SystemCall call, const std::string& name) {
    std::ptrdiff_t found = -1;
    for (std::size_t i = 0; i < calls.size(); ++i) {
      if (calls[i].call == call && calls[i].name == name) found = static_cast<std::ptrdiff_t>(i);
    }
    return found;
  };
  std::ptrdiff_t lastRename = -1;
  int renamed = 0;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].call != SystemCall::kRename || !calls[i].name.ends_with(".gagwit-new")) continue;
    SCOPED_TRACE(calls[i].name);
    std::ptrdiff_t rename = static_cast<std::ptrdiff_t>(i);
    std::ptrdiff_t sync = last(SystemCall::kSync, calls[i].name);
    EXPECT_LT(last(SystemCall::kWrite, calls[i].name), sync);
    EXPECT_GE(last(SystemCall::kWrite, calls[i].name), 0);
    EXPECT_LT(sync, rename);
    lastRename = rename;
    ++renamed;
  }
  EXPECT_EQ(renamed, 2);
  EXPECT_GT(last(SystemCall::kSyncFolder, dir.path() + "/"), lastRename);
}

TEST_F(RunFaultsTest, ADataFileCutShortBetweenThePassesLeavesTheEarlierPair) {
  FaultySystem system;
  system.beforeFirstCreate = [&] { std::filesystem::resize_file(dir / "jokes.dat", 100); };
  EXPECT_EQ(run(system), 1);
  EXPECT_EQ(err.str(), shown("Joke Data file ended inside the joke! - ", dir / "jokes.dat"));
  EXPECT_TRUE(readFile(dir / "joke.txt") == kEarlierPlain);
  EXPECT_TRUE(readFile(dir / "joke.ans") == kEarlierColour);
  EXPECT_EQ(listFolder(dir.path()), kUntouched);
}

}  // namespace
}  // namespace gagwit
