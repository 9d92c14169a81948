// Runs of the built programs as other users than the owners of the display files: a sysop in the
// BBS's group, and users sharing a sticky folder.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/bulletin.h"
#include "testing/fixtures.h"
#include "testing/other_users.h"
#include "testing/test_process.h"

namespace gagwit {
namespace {

using testing::Account;
using testing::configFor;
using testing::kEarlierColour;
using testing::kEarlierPlain;
using testing::listFolder;
using testing::readFile;
using testing::RunResult;
using testing::TempDir;
using testing::writeFile;

constexpr std::uint32_t kSysop = 1001;  // a user of the BBS's group
constexpr std::uint32_t kBbs = 1002;    // the BBS's own user
constexpr std::uint32_t kBbsGroup = 2000;
const Account kSysopAccount = {kSysop, kSysop, {kSysop, kBbsGroup}};

class OtherUsersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GAGWIT_REQUIRE_OTHER_USERS();
    writeFile(dir / "jokes.dat", "***\r\nOne joke\r\n***\r\n");
  }

  // Makes `name` (a folder, or a file holding `bytes`) with that owner, group and mode.
  void make(const std::string& name, std::uint32_t owner, std::uint32_t group, mode_t mode,
            const std::string* bytes = nullptr) {
    if (bytes != nullptr) {
      writeFile(dir / name, *bytes);
    } else {
      testing::makeFolder(dir / name);
    }
    ASSERT_EQ(::chown((dir / name).c_str(), owner, group), 0);
    ASSERT_EQ(::chmod((dir / name).c_str(), mode), 0);
  }

  struct stat statusOf(const std::string& name) {
    struct stat info {};
    EXPECT_EQ(::stat((dir / name).c_str(), &info), 0) << name;
    return info;
  }

  TempDir dir;  // everyone may reach it
  testing::Bulletin joke{"Joke", {"One joke"}, "\x1b[1;33;40m", "\x1b[0;37;40m"};
};

// The BBS's files, 1002:2000 0640, and a sysop in group 2000: the new files keep the group, so
// that the BBS still reads them, though the owner cannot be kept.
TEST_F(OtherUsersTest, ASysopOfTheGroupKeepsTheBulletinReadableToTheBbs) {
  make("bbs", kBbs, kBbsGroup, 0775);
  make("bbs/joke.txt", kBbs, kBbsGroup, 0640, &kEarlierPlain);
  make("bbs/joke.ans", kBbs, kBbsGroup, 0640, &kEarlierColour);
  writeFile(dir / "gagwit.cfg", configFor("jokes.dat", "bbs/joke.ans", "bbs/joke.txt"));
  RunResult checked = testing::runBinaryAs(kSysopAccount, dir.path(), {"gagwit.cfg"}, true);
  EXPECT_EQ(checked.status, 0) << checked.out;
  RunResult result = testing::runBinaryAs(kSysopAccount, dir.path(), {"gagwit.cfg"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  for (const char* name : {"bbs/joke.txt", "bbs/joke.ans"}) {
    SCOPED_TRACE(name);
    struct stat info = statusOf(name);
    EXPECT_EQ(info.st_uid, kSysop);
    EXPECT_EQ(info.st_gid, kBbsGroup);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
  }
  EXPECT_EQ(readFile(dir / "bbs/joke.txt"), joke.plain());
  EXPECT_EQ(readFile(dir / "bbs/joke.ans"), joke.colour());
  EXPECT_EQ(listFolder(dir / "bbs"), (std::vector<std::string>{"joke.ans", "joke.txt"}));
}

// Another user's writable display files in a shared sticky folder: each run writes them in place
// and leaves nothing beside them that it could not remove.
TEST_F(OtherUsersTest, RunsInAStickyFolderLeaveNothingTheyCannotRemove) {
  make("shared", 0, 0, 01777);
  make("shared/joke.txt", kBbs, kBbs, 0666, &kEarlierPlain);
  make("shared/joke.ans", kBbs, kBbs, 0666, &kEarlierColour);
  writeFile(dir / "gagwit.cfg", configFor("jokes.dat", "shared/joke.ans", "shared/joke.txt"));
  RunResult checked = testing::runBinaryAs(kSysopAccount, dir.path(), {"gagwit.cfg"}, true);
  EXPECT_EQ(checked.status, 0) << checked.out;
  EXPECT_EQ(checked.out.find("Warning"), std::string::npos) << checked.out;
  for (int run = 0; run < 3; ++run) {
    RunResult result = testing::runBinaryAs(kSysopAccount, dir.path(), {"gagwit.cfg"});
    EXPECT_EQ(result.status, 0) << result.err;
  }
  EXPECT_EQ(statusOf("shared/joke.txt").st_uid, kBbs);  // the same file, written in place
  EXPECT_EQ(readFile(dir / "shared/joke.txt"), joke.plain());
  EXPECT_EQ(readFile(dir / "shared/joke.ans"), joke.colour());
  EXPECT_EQ(listFolder(dir / "shared"), (std::vector<std::string>{"joke.ans", "joke.txt"}));
  for (const std::string& lock : testing::lockFilesIn(dir / "shared")) {
    EXPECT_EQ(statusOf("shared/" + lock).st_uid, kSysop) << lock;  // the run's own: removable
  }
}

const Account kRoot = {0, 0, {0}};
const Account kBbsAccount = {kBbs, kBbsGroup, {kBbsGroup}};
const Account kNobody = {65534, 65534, {65534}};

// Both programs' verdicts agree: the check's report holds the run's message.
void expectSameVerdict(const RunResult& checked, const RunResult& ran, const std::string& said) {
  EXPECT_EQ(checked.status, ran.status) << checked.out << ran.err;
  EXPECT_NE(ran.err.find(said), std::string::npos) << ran.err;
  std::string message = ran.err.substr(0, ran.err.size() - 1);
  for (std::size_t at; (at = message.find(" - \n")) != std::string::npos;) message.erase(at + 3, 1);
  std::string report = checked.out;
  for (std::size_t at; (at = report.find(" - \n")) != std::string::npos;) report.erase(at + 3, 1);
  EXPECT_NE(report.find(message), std::string::npos) << checked.out << ran.err;
}

// Links that another user planted in a folder that all may write lead nowhere: neither root nor
// another user follows them to write where they point, and the runs say whose link it is.
TEST_F(OtherUsersTest, AStrangersLinkInAStickyFolderLeadsNowhere) {
  const std::string secret = "root's own\n";
  make("secret", 0, 0, 0600, &secret);
  const std::string strangers = "a symbolic link of user 1002 in a folder that all may write";
  struct Case {
    const char* comment;
    const char* link;  // in the sticky folder, to ../secret
    std::string said;
  } cases[] = {
      {"the plain display file", "joke.txt", "joke.txt: " + strangers},
      {"the rotation", "joke.txt.rotation", "joke.txt.rotation: " + strangers},
      {"the plain file's lock", ".joke.txt.gagwit-lock", ".joke.txt.gagwit-lock: "},
  };
  const std::string config = configFor("jokes.dat", "shared/joke.ans", "shared/joke.txt");
  writeFile(dir / "gagwit.cfg", config);
  for (const Case& test : cases) {
    SCOPED_TRACE(test.comment);
    for (const Account& account : {kRoot, kSysopAccount, kNobody}) {
      SCOPED_TRACE("as user " + std::to_string(account.user));
      std::filesystem::remove_all(dir / "shared");
      make("shared", 0, 0, 01777);
      std::string link = dir / ("shared/" + std::string(test.link));
      ASSERT_TRUE(testing::makeSymbolicLink("../secret", link));
      ASSERT_EQ(::lchown(link.c_str(), kBbs, kBbs), 0);
      std::vector<std::string> arguments = {"--no-repeat", "gagwit.cfg"};
      RunResult checked = testing::runBinaryAs(account, dir.path(), arguments, true);
      RunResult ran = testing::runBinaryAs(account, dir.path(), arguments);
      EXPECT_EQ(ran.status, 1);
      expectSameVerdict(checked, ran, test.said);
      EXPECT_EQ(readFile(dir / "secret"), secret);
      EXPECT_EQ(statusOf("secret").st_mode & 07777, 0600u);
      EXPECT_FALSE(testing::fileExists(dir / "shared/joke.ans"));
      EXPECT_EQ(readFile(dir / "gagwit.cfg"), config);
      EXPECT_EQ(readFile(dir / "jokes.dat"), "***\r\nOne joke\r\n***\r\n");
    }
  }
}

// Root made the display files under umask 077, then the job went to the BBS's account, which
// owns the folder: its runs go on, for root reads any file without owning it, and root gave the
// lock files it made the folder's owner.
TEST_F(OtherUsersTest, AfterRootsFirstRunTheFoldersOwnerRunsTheJob) {
  make("bbs", kBbs, kBbsGroup, 0755);
  writeFile(dir / "gagwit.cfg", configFor("jokes.dat", "bbs/joke.ans", "bbs/joke.txt"));
  std::vector<std::string> arguments = {"gagwit.cfg"};
  mode_t umask = ::umask(077);
  RunResult first = testing::runBinaryAs(kRoot, dir.path(), arguments);
  ::umask(umask);
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(statusOf("bbs/joke.txt").st_mode & 07777, 0600u);
  // The display files were missing: their lock files get the folder's owner and group.
  for (const std::string& lock : testing::lockFilesIn(dir / "bbs")) {
    struct stat info = statusOf("bbs/" + lock);
    EXPECT_EQ(info.st_uid, kBbs) << lock;
    EXPECT_EQ(info.st_gid, kBbsGroup) << lock;
    EXPECT_EQ(info.st_mode & 07777, 0640u) << lock;
  }
  // Made anew beside display files of root's, they get the folder's owner as well.
  for (const std::string& lock : testing::lockFilesIn(dir / "bbs")) {
    std::filesystem::remove(dir / ("bbs/" + lock));
  }
  ASSERT_EQ(testing::runBinaryAs(kRoot, dir.path(), arguments).status, 0);
  ASSERT_EQ(statusOf("bbs/joke.ans").st_uid, 0u);
  ASSERT_EQ(testing::lockFilesIn(dir / "bbs").size(), 2u);
  for (const std::string& lock : testing::lockFilesIn(dir / "bbs")) {
    EXPECT_EQ(statusOf("bbs/" + lock).st_uid, kBbs) << lock;
  }
  RunResult checked = testing::runBinaryAs(kBbsAccount, dir.path(), arguments, true);
  EXPECT_EQ(checked.status, 0) << checked.out;
  RunResult result = testing::runBinaryAs(kBbsAccount, dir.path(), arguments);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(statusOf("bbs/joke.txt").st_uid, kBbs);
  EXPECT_EQ(readFile(dir / "bbs/joke.txt"), joke.plain());

  // A lock file this account cannot open (one that root made 0600) fails the run, naming it,
  // rather than letting runs at once write without one.
  make("bbs/.joke.ans.gagwit-lock", 0, 0, 0600, &kEarlierPlain);
  checked = testing::runBinaryAs(kBbsAccount, dir.path(), arguments, true);
  RunResult locked = testing::runBinaryAs(kBbsAccount, dir.path(), arguments);
  EXPECT_EQ(locked.status, 1);
  expectSameVerdict(checked, locked, ".joke.ans.gagwit-lock: cannot lock it: Permission denied");
}

// Root ran --no-repeat once under umask 077: the rotation file it made goes to the folder's owner,
// as its lock files do, so that the BBS's account goes on with the cycle; one of root's that an
// earlier run left gets the folder's owner the next time root runs.
TEST_F(OtherUsersTest, AfterRootsFirstRunTheFoldersOwnerGoesOnWithTheRotation) {
  make("bbs", kBbs, kBbsGroup, 0755);
  writeFile(dir / "jokes.dat", "***\r\nOne\r\n***\r\nTwo\r\n***\r\nThree\r\n***\r\n");
  writeFile(dir / "gagwit.cfg", configFor("jokes.dat", "bbs/joke.ans", "bbs/joke.txt"));
  std::vector<std::string> arguments = {"--no-repeat", "gagwit.cfg"};
  mode_t umask = ::umask(077);
  RunResult first = testing::runBinaryAs(kRoot, dir.path(), arguments);
  ::umask(umask);
  ASSERT_EQ(first.status, 0) << first.err;
  struct stat rotation = statusOf("bbs/joke.txt.rotation");
  struct stat plain = statusOf("bbs/joke.txt");
  // The display files were new as well: the folder's group, as the lock files get it.
  EXPECT_EQ(rotation.st_uid, kBbs);
  EXPECT_EQ(rotation.st_gid, kBbsGroup);
  EXPECT_EQ(rotation.st_mode & 07777, plain.st_mode & 07777);
  std::string cycle = readFile(dir / "bbs/joke.txt.rotation");
  RunResult checked = testing::runBinaryAs(kBbsAccount, dir.path(), arguments, true);
  EXPECT_EQ(checked.status, 0) << checked.out;
  RunResult result = testing::runBinaryAs(kBbsAccount, dir.path(), arguments);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(readFile(dir / "bbs/joke.txt.rotation"), cycle);
  // A rotation file of root's, left so by an earlier run, goes to the folder's owner too, with
  // the display file's group.
  ASSERT_EQ(::chown((dir / "bbs/joke.txt.rotation").c_str(), 0, 0), 0);
  ASSERT_EQ(testing::runBinaryAs(kRoot, dir.path(), arguments).status, 0);
  EXPECT_EQ(statusOf("bbs/joke.txt.rotation").st_uid, kBbs);
  EXPECT_EQ(statusOf("bbs/joke.txt.rotation").st_gid, statusOf("bbs/joke.txt").st_gid);
  // One of root's that the account can neither read nor replace fails its runs, and the check
  // says whose it is and what to do.
  ASSERT_EQ(::chown((dir / "bbs/joke.txt.rotation").c_str(), 0, 0), 0);
  ASSERT_EQ(::chmod((dir / "bbs/joke.txt.rotation").c_str(), 0600), 0);
  checked = testing::runBinaryAs(kBbsAccount, dir.path(), arguments, true);
  result = testing::runBinaryAs(kBbsAccount, dir.path(), arguments);
  EXPECT_EQ(result.status, 1);
  expectSameVerdict(checked, result, "joke.txt.rotation: Permission denied");
  EXPECT_NE(checked.out.find("it is user 0's, mode 0600: give it to the account that runs the job "
                             "(chown), or remove it, and a run begins a new cycle"),
            std::string::npos)
      << checked.out;
}

// Display files of the user's own in a folder of root's that takes no new file from the user: the
// run writes them in place, each its own lock, and makes nothing beside them.
TEST_F(OtherUsersTest, TheUsersOwnFilesInAFolderOfRootsAreWrittenInPlace) {
  make("bbs", 0, 0, 0755);
  make("bbs/joke.txt", kSysop, kSysop, 0644, &kEarlierPlain);
  make("bbs/joke.ans", kSysop, kSysop, 0644, &kEarlierColour);
  writeFile(dir / "gagwit.cfg", configFor("jokes.dat", "bbs/joke.ans", "bbs/joke.txt"));
  RunResult checked = testing::runBinaryAs(kSysopAccount, dir.path(), {"gagwit.cfg"}, true);
  EXPECT_EQ(checked.status, 0) << checked.out;
  RunResult result = testing::runBinaryAs(kSysopAccount, dir.path(), {"gagwit.cfg"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(readFile(dir / "bbs/joke.txt"), joke.plain());
  EXPECT_EQ(readFile(dir / "bbs/joke.ans"), joke.colour());
  EXPECT_EQ(listFolder(dir / "bbs"), (std::vector<std::string>{"joke.ans", "joke.txt"}));
}

// Display files that another user's readers rely on: each set-up is checked and then run, as
// root and as another account, and the check says what the run then meets.
TEST_F(OtherUsersTest, TheCheckPredictsWhatAnotherAccountsRunMeets) {
  const Account stranger = {1003, 1003, {1003}};  // in no group of the files
  struct Case {
    const char* comment;
    mode_t folderMode;
    std::uint32_t group;
    mode_t mode;
    Account account;
    std::string said;  // what the other account's run says; root's succeeds
  } cases[] = {
      {"another user's 0600 file in a shared sticky folder", 01777, kBbs, 0600, kSysopAccount,
       "shared/joke.txt: Permission denied"},
      {"a 0640 file of a group the account is not in", 0777, kBbsGroup, 0640, stranger,
       "shared/joke.txt: cannot keep its group 2000"},
      {"a 0600 file of another owner", 0777, kBbs, 0600, kSysopAccount,
       "shared/joke.txt: cannot keep its owner 1002"},
      {"a 0640 file of the account's own group", 0777, kBbsGroup, 0640, kSysopAccount, ""},
  };
  writeFile(dir / "gagwit.cfg", configFor("jokes.dat", "shared/joke.ans", "shared/joke.txt"));
  for (const Case& test : cases) {
    SCOPED_TRACE(test.comment);
    for (const Account& account : {kRoot, test.account}) {
      SCOPED_TRACE("as user " + std::to_string(account.user));
      std::filesystem::remove_all(dir / "shared");
      make("shared", 0, 0, test.folderMode);
      make("shared/joke.txt", kBbs, test.group, test.mode, &kEarlierPlain);
      RunResult checked = testing::runBinaryAs(account, dir.path(), {"gagwit.cfg"}, true);
      RunResult ran = testing::runBinaryAs(account, dir.path(), {"gagwit.cfg"});
      bool fails = account.user != 0 && !test.said.empty();
      EXPECT_EQ(ran.status, fails ? 1 : 0) << ran.err;
      expectSameVerdict(checked, ran, fails ? test.said : "");
      if (fails) {
        EXPECT_EQ(readFile(dir / "shared/joke.txt"), kEarlierPlain);
      }
    }
  }
}

}  // namespace
}  // namespace gagwit
