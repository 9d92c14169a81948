// Whole runs, in this process, that must keep what the earlier display files were: a file with
// other names (hard links) written in place, and earlier content put back by a failed run.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "os/system_wrapper.h"
#include "testing/faulty_run.h"
#include "testing/faulty_system.h"
#include "testing/test_process.h"

namespace gagwit {
namespace {

using testing::FaultySystem;
using testing::kEarlierColour;
using testing::kEarlierPlain;
using testing::readFile;
using testing::RunFaultsTest;
using testing::SystemCall;
using testing::TempDir;

class KeptContentTest : public RunFaultsTest {
 protected:
  // Gives the plain display file a second name in another folder, as a board with two node
  // folders has; false where the file system has no hard links, or the system counts no names
  // (wine).
  bool linkPlainElsewhere() {
    std::error_code error;
    std::filesystem::create_hard_link(dir / "joke.txt", elsewhere / "joke.txt", error);
    return !error && links() == 2;
  }

  std::uintmax_t links() { return std::filesystem::hard_link_count(dir / "joke.txt"); }

  TempDir elsewhere;
};

// Written in place, the file keeps every name current; whatever call fails, a run that fails
// leaves it as it was under both names, and one that succeeds leaves the new bulletin there.
TEST_F(KeptContentTest, AFileWithAnotherNameIsWrittenInPlaceAndPutBackWhenARunFails) {
  if (!linkPlainElsewhere()) GTEST_SKIP() << "this system has or counts no hard links";
  FaultySystem clean;
  ASSERT_EQ(run(clean), 0) << err.str();
  EXPECT_EQ(readFile(elsewhere / "joke.txt"), joke.plain());
  EXPECT_EQ(links(), 2u);
  expectCleanEnd(clean, 0);
  for (int nth = 1;; ++nth) {
    writeEarlierPair();
    FaultySystem system;
    system.failCall(SystemCall::kAny, nth);
    int status = run(system);
    SCOPED_TRACE("call " + std::to_string(nth) + " failing: " + err.str());
    expectCleanEnd(system, status);
    EXPECT_EQ(links(), 2u);
    EXPECT_EQ(readFile(elsewhere / "joke.txt"), readFile(dir / "joke.txt"));
    if (!system.hit() || HasFailure()) break;
  }
}

// Every earlier content is kept before either display file is touched, and each file then gets
// its bulletin in one write from the start, its length set after: a reader of a name never sees
// it empty.
TEST_F(KeptContentTest, FilesWithOtherNamesAreKeptFirstThenWrittenInOneWrite) {
  std::error_code error;
  std::filesystem::create_hard_link(dir / "joke.ans", elsewhere / "joke.ans", error);
  if (error || !linkPlainElsewhere()) GTEST_SKIP() << "this system has or counts no hard links";
  FaultySystem system;
  std::vector<std::string> seen;  // at each write: the file's bytes, and the copies kept
  system.beforeCall = [&](const testing::CallRecord& call) {
    bool display = call.name == dir / "joke.txt" || call.name == dir / "joke.ans";
    if (!display || (call.call != SystemCall::kWrite && call.call != SystemCall::kSetLength)) {
      return;
    }
    std::vector<std::string> kept;
    for (const std::string& name : testing::listFolder(dir.path())) {
      if (name.ends_with(".gagwit-old")) kept.push_back(name);
    }
    seen.push_back(callName(call.call) + " " + call.name + ": " +
                   readFile(call.name).substr(0, 22) + ", " + std::to_string(kept.size()) +
                   " kept");
  };
  ASSERT_EQ(run(system), 0) << err.str();
  std::string plainStart = joke.plain().substr(0, 22);
  std::string colourStart = joke.colour().substr(0, 22);
  EXPECT_EQ(seen,
            (std::vector<std::string>{
                "write " + (dir / "joke.txt") + ": " + kEarlierPlain.substr(0, 22) + ", 2 kept",
                "setLength " + (dir / "joke.txt") + ": " + plainStart + ", 2 kept",
                "write " + (dir / "joke.ans") + ": " + kEarlierColour.substr(0, 22) + ", 2 kept",
                "setLength " + (dir / "joke.ans") + ": " + colourStart + ", 2 kept"}));
  EXPECT_EQ(readFile(elsewhere / "joke.txt"), joke.plain());
  EXPECT_EQ(readFile(elsewhere / "joke.ans"), joke.colour());
  expectCleanEnd(system, 0);
}

// A file written in place is the file decided on: one that another process puts in its name's
// place before it is opened (a symbolic link to a file of the runner's, another file) is not
// written, nor is what the link points to, and the run fails with nothing changed.
TEST_F(KeptContentTest, AFileSwappedBeforeItIsOpenedIsNotWritten) {
  if (!linkPlainElsewhere()) GTEST_SKIP() << "this system has or counts no hard links";
  struct Case {
    const char* comment;
    bool link;  // a symbolic link to the decoy; otherwise another file renamed over the name
    std::string reason;
  } cases[] = {
      {"a symbolic link", true, "a symbolic link, not a file"},
      {"another file", false, "it was replaced while the run held it"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.comment);
    writeEarlierPair();
    testing::writeFile(elsewhere / "decoy", "the runner's own file");
    std::filesystem::remove(dir / "joke.txt");
    std::filesystem::create_hard_link(elsewhere / "joke.txt", dir / "joke.txt");
    FaultySystem system;
    system.beforeCall = [&, done = false](const testing::CallRecord& call) mutable {
      if (call.call != SystemCall::kOpenToRewrite || std::exchange(done, true)) return;
      std::filesystem::remove(dir / "joke.txt");
      if (test.link && !testing::makeSymbolicLink(elsewhere / "decoy", dir / "joke.txt")) return;
      if (!test.link) testing::writeFile(dir / "joke.txt", "another file");
    };
    if (test.link && !testing::makeSymbolicLink("probe", dir / "probe")) continue;
    std::filesystem::remove(dir / "probe");
    EXPECT_EQ(run(system), 1);
    EXPECT_EQ(err.str(),
              testing::shown("Cannot write Display file! - ", dir / "joke.txt: " + test.reason));
    EXPECT_EQ(readFile(elsewhere / "decoy"), "the runner's own file");
    EXPECT_EQ(readFile(elsewhere / "joke.txt"), kEarlierPlain);
    EXPECT_EQ(readFile(dir / "joke.ans"), kEarlierColour);
    for (const std::string& name : testing::listFolder(dir.path())) {
      EXPECT_EQ(name.find(".gagwit-"), std::string::npos) << name;
    }
  }
}

// The running system, where the plain display file is another user's (1002).
class StrangersPlainFile : public SystemWrapper {
 public:
  StrangersPlainFile() : SystemWrapper(realSystem()) {}
  Error statusAt(Folder& folder, const std::string& entry, FileStatus& status) override {
    Error error = SystemWrapper::statusAt(folder, entry, status);
    if (error == 0 && entry == "joke.txt") status.owner = 1002;
    return error;
  }
};

// Where the earlier content cannot be written back after a failure, its copy stays beside the
// file, for the sysop to put back; and another user's file with other names is refused, as
// writing it in place would be writing another user's bulletin for every name.
TEST_F(KeptContentTest, ACopyThatCannotBeWrittenBackStaysAndAStrangersLinkedFileIsRefused) {
  if (!linkPlainElsewhere()) GTEST_SKIP() << "this system has or counts no hard links";
  std::error_code error;
  std::filesystem::create_hard_link(dir / "joke.ans", elsewhere / "joke.ans", error);
  ASSERT_FALSE(error);
  FaultySystem system;
  system.failCall(SystemCall::kSetLength, 2);      // the colour file's: the run fails
  system.failCall(SystemCall::kOpenToRewrite, 3);  // putting the plain file's content back
  EXPECT_EQ(run(system), 1);
  std::vector<std::string> kept;
  for (const std::string& name : testing::listFolder(dir.path())) {
    if (name.ends_with(".gagwit-old")) kept.push_back(name);
  }
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_TRUE(kept.front().starts_with(".joke.txt."));
  EXPECT_EQ(readFile(dir / kept.front()), kEarlierPlain);
  EXPECT_EQ(readFile(dir / "joke.ans"), kEarlierColour);
  std::filesystem::remove(dir / kept.front());

  writeEarlierPair();
  StrangersPlainFile stranger;
  FaultySystem foreign(stranger);
  EXPECT_EQ(run(foreign), 1);
  EXPECT_EQ(err.str(), testing::shown("Cannot write Display file! - ",
                                      dir / "joke.txt: it has 2 links, and replacing it would "
                                            "leave the others showing an old bulletin"));
  EXPECT_EQ(readFile(elsewhere / "joke.txt"), kEarlierPlain);
  expectCleanEnd(foreign, 1);
}

// The program's own spare file beside the display file (the backup of a run cut short) is no
// other name: the file is replaced as any other. Another name in a folder that all may write
// refuses the run, which would otherwise leave that name showing an old bulletin.
TEST_F(KeptContentTest, OnlyOtherNamesThatShowTheFileCount) {
  std::error_code error;
  std::string spare = dir / ".joke.txt.999999999-0.gagwit-old";
  std::filesystem::create_hard_link(dir / "joke.txt", spare, error);
  if (error || links() != 2) GTEST_SKIP() << "this system has or counts no hard links";
  FaultySystem cutShort;
  EXPECT_EQ(run(cutShort), 0) << err.str();
  EXPECT_EQ(readFile(dir / "joke.txt"), joke.plain());
  EXPECT_EQ(readFile(spare), kEarlierPlain);
  std::filesystem::remove(spare);
#ifndef _WIN32
  writeEarlierPair();
  ASSERT_TRUE(linkPlainElsewhere());
  std::filesystem::permissions(dir.path(),
                               std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
  FaultySystem shared;
  EXPECT_EQ(run(shared), 1);
  EXPECT_EQ(err.str(), testing::shown("Cannot write Display file! - ",
                                      dir / "joke.txt: it has 2 links, and replacing it would "
                                            "leave the others showing an old bulletin"));
  expectCleanEnd(shared, 1);
#endif
}

// A file held open by another program (on Windows) holds off its writing in place for up to 30
// seconds on the system's clock, as it holds off a rename.
TEST_F(KeptContentTest, AFileWrittenInPlaceWaitsForWhatHoldsItOpen) {
  if (!linkPlainElsewhere()) GTEST_SKIP() << "this system has or counts no hard links";
  for (std::uint64_t letGoAfter : {29'000, 0}) {
    SCOPED_TRACE(letGoAfter);
    writeEarlierPair();
    FaultySystem system;
    system.failCall(SystemCall::kOpenToRewrite, 1, kHeldOpen, 0);
    system.afterPause = [&] {
      if (letGoAfter != 0 && system.paused() >= letGoAfter) system.stopFailing();
    };
    int status = run(system);
    EXPECT_EQ(status, letGoAfter != 0 ? 0 : 1);
    if (letGoAfter == 0) {
      EXPECT_EQ(system.paused(), 30'000u);
      EXPECT_EQ(err.str(), testing::shown("Cannot write Display file! - ",
                                          dir / "joke.txt: another program holds the file open"));
    }
    expectCleanEnd(system, status);
  }
}

// Where the system gives the earlier file no second name and cannot swap two files, the earlier
// content is kept as a copy; put back, the copy has the earlier file's permission bits.
TEST_F(KeptContentTest, ACopyPutBackHasTheEarlierPermissions) {
  using std::filesystem::perms;
  const perms earlier = perms::owner_read | perms::owner_write | perms::group_read;
  std::filesystem::permissions(dir / "joke.txt", earlier);
  FaultySystem system;
  system.failCall(SystemCall::kLink, 1, EPERM, 0);
  system.failCall(SystemCall::kExchange, 1, EINVAL, 0);
  system.failCall(SystemCall::kRename, 2, EIO);  // the colour file's, after the plain file's
  EXPECT_EQ(run(system), 1);
  expectCleanEnd(system, 1);
#ifndef _WIN32
  EXPECT_EQ(std::filesystem::status(dir / "joke.txt").permissions() & perms::mask, earlier);
#endif
}

}  // namespace
}  // namespace gagwit
