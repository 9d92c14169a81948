// The running system's view of other processes, as the clearing of spare files relies on it.

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "os/system.h"

namespace gagwit {
namespace {

constexpr uid_t kNobody = 65534;

int exitStatus(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ProcessPosixTest, ALiveProcessRunsWhoeverOwnsIt) {
  System& system = realSystem();
  EXPECT_TRUE(system.processRuns(system.processId()));
  EXPECT_FALSE(system.processRuns(0));
  EXPECT_FALSE(system.processRuns(std::uint64_t{1} << 40));  // no process id is that large
  // A process of another user cannot be signalled, yet it runs. As root, a child that has become
  // nobody asks about this process; otherwise this process asks about the first one, if another
  // user owns it.
  if (::geteuid() == 0) {
    std::uint64_t parent = system.processId();
    pid_t child = ::fork();
    if (child == 0) {
      bool dropped =
          ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
      ::_exit(!dropped ? 2 : realSystem().processRuns(parent) ? 0 : 1);
    }
    EXPECT_EQ(exitStatus(child), 0) << "2: could not become nobody; 1: root's process not seen";
  } else {
    struct stat first {};
    if (::stat("/proc/1", &first) != 0 || first.st_uid == ::geteuid()) {
      GTEST_SKIP() << "no process of another user to ask about";
    }
    EXPECT_TRUE(system.processRuns(1));
  }
}

TEST(ProcessPosixTest, AProcessThatEndedRunsNoMore) {
  pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_EQ(exitStatus(child), 0);
  EXPECT_FALSE(realSystem().processRuns(static_cast<std::uint64_t>(child)));
}

}  // namespace
}  // namespace gagwit
