/*
 * Sets up the standard streams and signals, and reads the terminal and the clock. prepareProcess()
 * has to come before other files are opened, or one could get a descriptor from 0 to 2.
 */
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "run/process_platform.h"

namespace gagwit {

void prepareProcess() {
  // open() returns the lowest free descriptor, so going upwards makes each closed stream get its
  // own number back.
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) == -1) {
      int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
      if (opened >= 0 && opened != fd) ::close(opened);  // only happens if fd was open after all
    }
  }
  std::signal(SIGPIPE, SIG_IGN);
}

bool consoleTakesEscapes(int fd) {
  const char* noColor = std::getenv("NO_COLOR");
  const char* term = std::getenv("TERM");
  bool refused = (noColor != nullptr && *noColor != '\0') ||
                 (term != nullptr && std::strcmp(term, "dumb") == 0);
  return !refused && ::isatty(fd) == 1;
}

std::uint64_t centisecondsSinceMidnight() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  ::localtime_r(&now.tv_sec, &local);
  // A leap second, 60, counts as 0. The largest result is then 86399 * 100 + 99 = 8639999.
  std::uint64_t seconds = static_cast<std::uint64_t>(local.tm_hour) * 3600 +
                          static_cast<std::uint64_t>(local.tm_min) * 60 +
                          static_cast<std::uint64_t>(local.tm_sec % 60);
  return seconds * 100 + static_cast<std::uint64_t>(now.tv_nsec / 10'000'000);
}

}  // namespace gagwit
