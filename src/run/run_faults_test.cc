// Whole runs, in this process, with calls to the system failing.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "display/spare_files.h"
#include "jokes/joke_selection.h"
#include "run/run_driver.h"
#include "testing/aged_system.h"
#include "testing/bulletin.h"
#include "testing/faulty_run.h"
#include "testing/faulty_system.h"
#include "testing/fixtures.h"
#include "testing/string_screen.h"
#include "testing/test_process.h"

namespace gagwit {
namespace {

using testing::Bulletin;
using testing::FaultySystem;
using testing::kEarlierColour;
using testing::kEarlierPlain;
using testing::kUntouched;
using testing::listFolder;
using testing::readFile;
using testing::RunFaultsTest;
using testing::shown;
using testing::SystemCall;
using testing::TempDir;
using testing::writeFile;

// Calls whose failure a run can do without: the owner is kept where the system lets us, a
// second name is only a means of undoing, a backup that cannot be removed is cleared by a later
// run, the console never stops a run, and a collection that cannot be mapped is read.
const std::set<SystemCall> kHarmless = {SystemCall::kSetOwner, SystemCall::kLink,
                                        SystemCall::kUnlink, SystemCall::kWriteConsole,
                                        SystemCall::kMap};
// Calls that are made again while another program holds their file open.
const std::set<SystemCall> kRetriedWhileHeld = {SystemCall::kRename, SystemCall::kUnlink,
                                                SystemCall::kOpenToRewrite};
// Calls that are made again when they fail with EINTR.
const std::set<SystemCall> kRetried = {
    SystemCall::kOpenForReading, SystemCall::kRead,       SystemCall::kCreateNew,
    SystemCall::kOpenToRewrite,  SystemCall::kWrite,      SystemCall::kSync,
    SystemCall::kClose,          SystemCall::kSyncFolder, SystemCall::kLock};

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

TEST_F(RunFaultsTest, AReadErrorWhileCountingIsNoEndOfTheFile) {
  FaultySystem system;
  system.failCall(SystemCall::kMap, 1, ENODEV, 0);  // read, not mapped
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
    testing::StringScreen screens(out, err);
    auto chooseAtRandom = [&](std::uint64_t separators) {
      return chooseJokeAtRandom(system, separators);
    };
    EXPECT_EQ(runGagwit(dir / "gagwit.cfg", screens.screen, chooseAtRandom, system), test.status);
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
  if (kFilesMapped) {
    // Reopened before it was cut, and mapped as it was then: what is no longer there is no joke.
    EXPECT_EQ(err.str(), shown("Cannot read Joke Data file! - ", dir / "jokes.dat"));
  } else {
    EXPECT_EQ(err.str(), shown("Joke Data file ended inside the joke! - ", dir / "jokes.dat"));
  }
  EXPECT_TRUE(readFile(dir / "joke.txt") == kEarlierPlain);
  EXPECT_TRUE(readFile(dir / "joke.ans") == kEarlierColour);
  EXPECT_EQ(listFolder(dir.path()), kUntouched);
}

// A collection cut short while a pass has it mapped neither ends the process nor passes for a
// shorter one: the bytes no longer there read as a read error, whichever pass meets it and
// wherever the cut falls, within the page of its new end or pages before the old one. A
// collection of one window is mapped once for both passes; one of two windows three times.
TEST_F(RunFaultsTest, ACollectionCutShortWhileMappedIsAReadError) {
  if (!kFilesMapped) GTEST_SKIP() << "this system reads the collection, not maps it";
  std::string large = jokes;
  while (large.size() < (5 << 20)) large += "A joke to fill the collection.\r\n***\r\n";
  // Cut by 3 bytes, within the page of its end: no fault, only the file's size tells.
  constexpr std::uintmax_t kNearEnd = UINTMAX_MAX;
  struct Case {
    bool large;
    int map;  // the mapping after which the file is cut
    std::uintmax_t size;
  } cases[] = {{false, 1, 10}, {false, 1, 50'000},   {false, 1, 0}, {false, 1, kNearEnd},
               {true, 2, 10},  {true, 2, 5'000'000}, {true, 3, 10}, {true, 3, 50'000}};
  for (const Case& test : cases) {
    SCOPED_TRACE(::testing::Message() << (test.large ? "two windows" : "one window") << ", map "
                                      << test.map << ", cut to " << test.size);
    writeFile(dir / "jokes.dat", test.large ? large : jokes);
    FaultySystem system;
    int maps = 0;
    system.afterMap = [&](const std::string& name) {
      if (name == dir / "jokes.dat" && ++maps == test.map) {
        std::uintmax_t size = std::filesystem::file_size(dir / "jokes.dat");
        std::filesystem::resize_file(dir / "jokes.dat",
                                     test.size == kNearEnd ? size - 3 : test.size);
      }
    };
    EXPECT_EQ(run(system), 1);
    EXPECT_EQ(err.str(), shown("Cannot read Joke Data file! - ", dir / "jokes.dat"));
    EXPECT_TRUE(readFile(dir / "joke.txt") == kEarlierPlain);
    EXPECT_TRUE(readFile(dir / "joke.ans") == kEarlierColour);
    EXPECT_EQ(listFolder(dir.path()), kUntouched);
  }
  writeFile(dir / "jokes.dat", jokes);
}

// The file counted is the file read for the joke: one renamed over its name between the passes,
// with its separators where the counted file had them but one more before them all, or its name
// removed, changes nothing the run reads.
TEST_F(RunFaultsTest, ACollectionReplacedBetweenThePassesIsNotRead) {
  if (testing::readersHoldOffReplacement()) {
    GTEST_SKIP() << "this system renames over or removes no file a run holds open";
  }
  std::string counted = "***\r\n";
  const int kJokes = 40'000;  // 1 MiB: checkpoints far into the file
  for (int joke = 1; joke <= kJokes; ++joke) {
    counted += "joke " + std::string(5 - std::to_string(joke).size(), '0') + std::to_string(joke) +
               "\r\n***\r\n";
  }
  std::string replacing = counted;
  replacing.replace(5, 10, "ab\r\n***\r\nc");  // "joke 00001": the same bytes, one more joke
  for (bool removed : {false, true}) {
    SCOPED_TRACE(removed ? "removed" : "renamed over");
    writeFile(dir / "jokes.dat", counted);
    FaultySystem system;
    system.beforeFirstCreate = [&] {
      if (removed) {
        std::filesystem::remove(dir / "jokes.dat");
        return;
      }
      writeFile(dir / "jokes.new", replacing);
      std::filesystem::rename(dir / "jokes.new", dir / "jokes.dat");
    };
    testing::StringScreen screens(out, err);
    auto lastCounted = [](std::uint64_t separators) { return separators - 1; };
    ASSERT_EQ(runGagwit(dir / "gagwit.cfg", screens.screen, lastCounted, system), 0) << err.str();
    std::string shown = readFile(dir / "joke.txt");
    EXPECT_NE(shown.find("\r\njoke 40000\r\n"), std::string::npos) << shown;
    auto opened = std::count(system.calls().begin(), system.calls().end(),
                             testing::CallRecord{SystemCall::kOpenForReading, dir / "jokes.dat"});
    EXPECT_EQ(opened, 1);
  }
}

}  // namespace
}  // namespace gagwit

namespace gagwit {
namespace {

// The calls a run makes through the seam, but for the reads, maps and writes, which grow with the
// files: a change that adds calls to every run is seen here. The display files are synced, and
// their folder, whatever the count.
TEST_F(RunFaultsTest, ARunMakesNoCallItDoesNotNeed) {
  FaultySystem clean;
  ASSERT_EQ(run(clean), 0);
  std::map<SystemCall, int> made;
  int total = 0;
  for (const testing::CallRecord& call : clean.calls()) {
    if (call.call == SystemCall::kRead || call.call == SystemCall::kWrite) continue;
    if (call.call == SystemCall::kMap) continue;
    ++made[call.call];
    ++total;
  }
  std::string all;
  for (const auto& [call, count] : made) all += " " + callName(call) + " " + std::to_string(count);
  for (const testing::CallRecord& call : clean.calls())
    all += "\n" + callName(call.call) + " " + call.name;
  // As many as this run made when the bound was set; lower it when a change saves calls. A user
  // other than root looks at the folder as well, twice for each display file, where it is sticky
  // (the temporary folder is); root looks at it once for each lock file it makes, to give the
  // lock file the folder's owner.
  // The collection, of one mapped stretch here, is mapped once for both passes, and looked at as
  // the count ends and as it is read again. Each name is looked up once in its held folder.
  const int most = realSystem().userId() == 0 ? 47 : 49;
  EXPECT_LE(total, most) << all;
  EXPECT_EQ(made[SystemCall::kSync], 2) << all;
  EXPECT_EQ(made[SystemCall::kSyncFolder], 1) << all;
  // The folder of the display files is listed once, for the leftovers of both.
  EXPECT_LE(made[SystemCall::kListFolder], 4) << all;
}

}  // namespace
}  // namespace gagwit
