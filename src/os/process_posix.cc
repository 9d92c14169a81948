/*
 * Answers the program's questions about its process, clock, random bytes and console through POSIX
 * calls, and tells which vector features the processor offers. prepareProcess belongs before other
 * files are opened, since it fills missing standard streams by taking the lowest free descriptors.
 * Calls that return an Error give 0 or an errno value; most others fall back to a plain value such
 * as an empty string, 0 or false.
 */
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#if defined(__linux__)
#include <sys/random.h>
#endif
#include <unistd.h>
#if defined(__arm__) && !defined(__aarch64__)
#include <sys/auxv.h>
#endif
#if defined(__x86_64__) && defined(__GLIBC__)
#if __GLIBC_PREREQ(2, 33)
// Set where glibc has sys/platform/x86.h, from 2.33 on; x86Has otherwise asks builtinHas.
#define GAGWIT_GLIBC_CPU_FEATURES 1
// The C library's header names C's boolean type, which Clang's C++ lacks.
#if defined(__clang__)
#define _Bool bool
#endif
#include <sys/platform/x86.h>
#if defined(__clang__)
#undef _Bool
#endif
#endif
#endif

#include <cerrno>
#include <csignal>
#include <ctime>
#include <string>
#include <vector>

#include "os/handles_posix.h"
#include "os/processor.h"
#include "os/processor_builtin.h"
#include "os/real_system.h"

namespace gagwit {

void RealSystem::prepareProcess() {
  // One look at all three: a closed one comes back as POLLNVAL.
  pollfd streams[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  // The zero timeout keeps this from waiting, and POLLNVAL is reported though no events are asked
  // for. Should poll itself fail, each descriptor is tested with fcntl instead.
  bool looked = ::poll(streams, 3, 0) >= 0;
  // The upward order matters: with 0 and 2 both closed, the first open must land on 0 before the
  // next can land on 2. A gap left here would go to some later file, which would then receive the
  // program's output.
  for (int fd = 0; fd <= 2; ++fd) {
    bool open = looked ? (streams[fd].revents & POLLNVAL) == 0 : ::fcntl(fd, F_GETFD) != -1;
    if (open) continue;
    ScopedFd opened(::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY));
    if (opened.get() == fd) opened.release();  // the lowest free descriptor: the missing one
  }
  // A write to a pipe whose reader has gone then fails with EPIPE, which writeConsole returns,
  // instead of ending the process.
  std::signal(SIGPIPE, SIG_IGN);
}

std::uint64_t RealSystem::processId() { return static_cast<std::uint64_t>(::getpid()); }

std::uint32_t RealSystem::userId() { return static_cast<std::uint32_t>(::geteuid()); }

// The effective group comes first and may appear again among the supplementary ones. If getgroups
// fails, its -1 skips the loop and the effective group stands alone.
std::vector<std::uint32_t> RealSystem::groupIds() {
  std::vector<std::uint32_t> groups = {static_cast<std::uint32_t>(::getegid())};
  int count = ::getgroups(0, nullptr);
  std::vector<gid_t> supplementary(count > 0 ? static_cast<std::size_t>(count) : 0);
  if (count > 0) count = ::getgroups(count, supplementary.data());
  for (int i = 0; i < count; ++i) groups.push_back(static_cast<std::uint32_t>(supplementary[i]));
  return groups;
}

std::string RealSystem::currentFolder() {
  std::string folder(256, '\0');
  while (::getcwd(folder.data(), folder.size()) == nullptr) {
    // ERANGE means the buffer is too small, so it doubles from 256 to 512 and on; any other
    // failure gives an empty name.
    if (errno != ERANGE) return {};
    folder.resize(folder.size() * 2);
  }
  folder.resize(std::char_traits<char>::length(folder.c_str()));
  return folder;
}

std::int64_t RealSystem::wallClockSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<std::int64_t>(now.tv_sec);
}

std::int64_t RealSystem::utcOffsetSeconds(std::int64_t secondsSince1970) {
  auto moment = static_cast<time_t>(secondsSince1970);
  struct tm local {};
  // The offset is the one in force at that moment, daylight saving included, positive east of UTC.
  return ::localtime_r(&moment, &local) != nullptr ? local.tm_gmtoff : 0;
}

std::uint64_t RealSystem::steadyMilliseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  // 2 s and 345,678,901 ns give 2345; the rest of a millisecond is dropped.
  return static_cast<std::uint64_t>(now.tv_sec) * 1000 +
         static_cast<std::uint64_t>(now.tv_nsec / 1'000'000);
}

void RealSystem::pause(std::uint32_t milliseconds) {
  timespec left{static_cast<time_t>(milliseconds / 1000),
                static_cast<long>(milliseconds % 1000) * 1'000'000};
  // A signal cuts the sleep short and leaves the remaining time in `left`, so the next round
  // sleeps only that.
  while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

bool RealSystem::processRuns(std::uint64_t id) {
  auto process = static_cast<pid_t>(id);
  // kill takes 0 and negative ids for process groups, so they must not reach it. Casting back
  // catches ids too wide for pid_t, which would otherwise name a different process.
  if (process <= 0 || static_cast<std::uint64_t>(process) != id) return false;
  // Signal 0 delivers nothing and only checks; EPERM means that the process exists but belongs to
  // someone else.
  return ::kill(process, 0) == 0 || errno == EPERM;
}

Error RealSystem::randomBytes(void* buffer, std::size_t size) {
  auto* bytes = static_cast<unsigned char*>(buffer);
#if defined(__linux__)
  while (size > 0) {
    // A call may fill only part of the buffer, hence the loop.
    ssize_t got = ::getrandom(bytes, size, 0);
    if (got < 0) return errno;
    bytes += got;
    size -= static_cast<std::size_t>(got);
  }
  return 0;
#else
  ScopedFd source(::open("/dev/urandom", O_RDONLY | O_CLOEXEC));
  if (!source.valid()) return errno;
  while (size > 0) {
    ssize_t got = ::read(source.get(), bytes, size);
    // An end of file sets no errno, and going on would loop forever, so it becomes EIO.
    if (got <= 0) return got < 0 ? errno : EIO;
    bytes += got;
    size -= static_cast<std::size_t>(got);
  }
  return 0;
#endif
}

bool RealSystem::consoleTakesEscapes(int stream) { return ::isatty(stream) == 1; }

Error RealSystem::writeConsole(int stream, const char* bytes, std::size_t size,
                               std::size_t& count) {
  ssize_t written = ::write(stream, bytes, size);
  // The system may take fewer bytes than offered and still return 0 here; `count` tells the caller
  // where to go on.
  count = written > 0 ? static_cast<std::size_t>(written) : 0;
  return written < 0 ? errno : 0;
}

bool armHasNeon() {
#if defined(__arm__) && !defined(__aarch64__)
  return (::getauxval(AT_HWCAP) & HWCAP_ARM_NEON) != 0;
#else
  return false;
#endif
}

bool x86Has(X86Feature feature) {
#if defined(GAGWIT_GLIBC_CPU_FEATURES)
  // ACTIVE also requires that the system has enabled the feature's registers, which the
  // processor's own feature bit does not show.
  switch (feature) {
    case X86Feature::kPopcnt:
      return CPU_FEATURE_ACTIVE(POPCNT);
    case X86Feature::kAvx2:
      return CPU_FEATURE_ACTIVE(AVX2);
    case X86Feature::kAvx512F:
      return CPU_FEATURE_ACTIVE(AVX512F);
    case X86Feature::kAvx512Bw:
      return CPU_FEATURE_ACTIVE(AVX512BW);
    case X86Feature::kAvx512Vl:
      return CPU_FEATURE_ACTIVE(AVX512VL);
    case X86Feature::kAvx512Vbmi:
      return CPU_FEATURE_ACTIVE(AVX512_VBMI);
  }
  return false;
#elif defined(__x86_64__) || defined(__i386__)
  return builtinHas(feature);
#else
  (void)feature;
  return false;
#endif
}

}  // namespace gagwit
