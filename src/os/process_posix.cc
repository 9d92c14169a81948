#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>

#include "os/handles_posix.h"
#include "os/real_system.h"

namespace gagwit {

void RealSystem::prepareProcess() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1) continue;
    ScopedFd opened(::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY));
    if (opened.get() == fd) opened.release();  // the lowest free descriptor: the missing one
  }
  std::signal(SIGPIPE, SIG_IGN);
}

std::uint64_t RealSystem::processId() { return static_cast<std::uint64_t>(::getpid()); }

std::uint64_t RealSystem::centisecondsSinceMidnight() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  ::localtime_r(&now.tv_sec, &local);
  std::uint64_t seconds = static_cast<std::uint64_t>(local.tm_hour) * 3600 +
                          static_cast<std::uint64_t>(local.tm_min) * 60 +
                          static_cast<std::uint64_t>(local.tm_sec % 60);
  return seconds * 100 + static_cast<std::uint64_t>(now.tv_nsec / 10'000'000);
}

std::int64_t RealSystem::wallClockSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<std::int64_t>(now.tv_sec);
}

bool RealSystem::processRuns(std::uint64_t id) {
  auto process = static_cast<pid_t>(id);
  if (process <= 0 || static_cast<std::uint64_t>(process) != id) return false;
  return ::kill(process, 0) == 0 || errno == EPERM;
}

std::optional<std::string> RealSystem::environment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

bool RealSystem::consoleTakesEscapes(int stream) { return ::isatty(stream) == 1; }

Error RealSystem::writeConsole(int stream, const char* bytes, std::size_t size,
                               std::size_t& count) {
  ssize_t written = ::write(stream, bytes, size);
  count = written > 0 ? static_cast<std::size_t>(written) : 0;
  return written < 0 ? errno : 0;
}

}  // namespace gagwit
