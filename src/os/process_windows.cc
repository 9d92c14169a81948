#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <bcrypt.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "os/handles_windows.h"
#include "os/processor.h"
#include "os/processor_builtin.h"
#include "os/real_system.h"

// The process on Windows: standard streams that are open and binary, virtual-terminal processing
// for the colours on a console, and the local clock.

namespace gagwit {
namespace {

// The console modes changed for the run, put back at exit.
struct SavedMode {
  HANDLE console = nullptr;
  DWORD mode = 0;
};
SavedMode savedModes[3];

void restoreConsoleModes() {
  for (const SavedMode& saved : savedModes) {
    if (saved.console != nullptr) ::SetConsoleMode(saved.console, saved.mode);
  }
}

// The system's handle of standard stream `fd` (0 to 2), or nothing when the process has none.
HANDLE standardHandle(int fd) {
  constexpr DWORD kStreams[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  HANDLE handle = fd >= 0 && fd <= 2 ? ::GetStdHandle(kStreams[fd]) : nullptr;
  return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

// Opens standard stream `fd` on NUL.
bool openOnNull(int fd) {
  ScopedCrtFd null(::_open("NUL", fd == 0 ? _O_RDONLY : _O_WRONLY));
  if (null.get() == fd) {
    null.release();  // opened on the lowest free descriptor: the missing one
    return true;
  }
  return null.get() >= 0 && ::_dup2(null.get(), fd) == 0;
}

}  // namespace

void RealSystem::prepareProcess() {
  // No line-end translation on any standard stream; no dialog for a drive that is not ready.
  for (int fd = 0; fd <= 2; ++fd) {
    if (standardHandle(fd) != nullptr || openOnNull(fd)) ::_setmode(fd, _O_BINARY);
  }
  ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
}

std::uint64_t RealSystem::processId() { return ::GetCurrentProcessId(); }

std::string RealSystem::currentFolder() {
  DWORD size = ::GetCurrentDirectoryA(0, nullptr);
  std::string folder(size, '\0');
  DWORD length = size == 0 ? 0 : ::GetCurrentDirectoryA(size, folder.data());
  folder.resize(length < size ? length : 0);
  return folder;
}

std::uint32_t RealSystem::userId() { return 0; }

std::vector<std::uint32_t> RealSystem::groupIds() { return {}; }

std::int64_t RealSystem::wallClockSeconds() {
  FILETIME now;
  ::GetSystemTimeAsFileTime(&now);
  return secondsSince1970(now);
}

std::int64_t RealSystem::utcOffsetSeconds(std::int64_t secondsSince1970) {
  auto moment = static_cast<__time64_t>(secondsSince1970);
  struct tm local {};
  if (::_localtime64_s(&local, &moment) != 0) return 0;
  // The local calendar time read as if it were UTC, less the moment itself.
  __time64_t asUtc = ::_mkgmtime64(&local);
  return asUtc == -1 ? 0 : static_cast<std::int64_t>(asUtc - moment);
}

std::uint64_t RealSystem::steadyMilliseconds() { return ::GetTickCount64(); }

void RealSystem::pause(std::uint32_t milliseconds) { ::Sleep(milliseconds); }

bool RealSystem::processRuns(std::uint64_t id) {
  if (id > 0xffffffffu) return false;
  ScopedHandle process(
      ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id)));
  if (!process.valid()) return ::GetLastError() == ERROR_ACCESS_DENIED;
  DWORD code = 0;
  return !::GetExitCodeProcess(process.get(), &code) || code == STILL_ACTIVE;
}

Error RealSystem::randomBytes(void* buffer, std::size_t size) {
  NTSTATUS status = ::BCryptGenRandom(nullptr, static_cast<PUCHAR>(buffer),
                                      static_cast<ULONG>(size), BCRYPT_USE_SYSTEM_PREFERRED_RNG);
  return status == 0 ? 0 : EIO;
}

bool RealSystem::consoleTakesEscapes(int stream) {
  HANDLE console = standardHandle(stream);
  DWORD mode = 0;
  if (console == nullptr || !::GetConsoleMode(console, &mode)) return false;
  if ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0) return true;
  if (!::SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) return false;
  if (savedModes[0].console == nullptr && savedModes[1].console == nullptr &&
      savedModes[2].console == nullptr) {
    std::atexit(restoreConsoleModes);
  }
  savedModes[stream] = {console, mode};
  return true;
}

Error RealSystem::writeConsole(int stream, const char* bytes, std::size_t size,
                               std::size_t& count) {
  unsigned most = size > 0x40000000 ? 0x40000000u : static_cast<unsigned>(size);
  int written = ::_write(stream, bytes, most);
  count = written > 0 ? static_cast<std::size_t>(written) : 0;
  return written < 0 ? errno : 0;
}

bool armHasNeon() { return false; }

bool x86Has(X86Feature feature) {
#if defined(__x86_64__) || defined(__i386__)
  return builtinHas(feature);
#else
  (void)feature;
  return false;
#endif
}

}  // namespace gagwit
