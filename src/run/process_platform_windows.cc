#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "run/process_platform.h"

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

}  // namespace

void prepareProcess() {
  // A missing standard stream is opened on NUL, so that no display file can take its descriptor.
  // No line-end translation on any of them; no dialog for a drive that is not ready.
  for (int fd = 0; fd <= 2; ++fd) {
    bool open = standardHandle(fd) != nullptr;
    if (!open) {
      int null = ::_open("NUL", fd == 0 ? _O_RDONLY : _O_WRONLY);
      open = null == fd || (null >= 0 && ::_dup2(null, fd) == 0);
      if (null >= 0 && null != fd) ::_close(null);
    }
    if (open) ::_setmode(fd, _O_BINARY);
  }
  ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
}

bool consoleTakesEscapes(int fd) {
  const char* noColor = std::getenv("NO_COLOR");
  const char* term = std::getenv("TERM");
  if ((noColor != nullptr && *noColor != '\0') ||
      (term != nullptr && std::strcmp(term, "dumb") == 0)) {
    return false;
  }
  HANDLE console = standardHandle(fd);
  DWORD mode = 0;
  if (console == nullptr || !::GetConsoleMode(console, &mode)) return false;
  if ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0) return true;
  if (!::SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) return false;
  if (savedModes[0].console == nullptr && savedModes[1].console == nullptr &&
      savedModes[2].console == nullptr) {
    std::atexit(restoreConsoleModes);
  }
  savedModes[fd] = {console, mode};
  return true;
}

std::uint64_t centisecondsSinceMidnight() {
  SYSTEMTIME now;
  ::GetLocalTime(&now);
  std::uint64_t seconds =
      std::uint64_t{now.wHour} * 3600 + std::uint64_t{now.wMinute} * 60 + now.wSecond % 60;
  return seconds * 100 + now.wMilliseconds / 10;
}

}  // namespace gagwit
