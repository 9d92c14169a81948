/*
 * Starts a built program with three chosen standard handles and collects its exit code and output.
 * Each run goes through start, which needs inheritable handles; runCaptured waits for the process
 * and reads the capture files back, while startBinary leaves the process handle in the map of
 * started() for waitForExit to take out. Whoever gets a process handle passes it to exitStatus
 * once, which closes it. BackgroundLoop runs its check on a thread of the test process. Runs on a
 * terminal or as another user throw here, and the matching queries return false.
 */
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

#include <atomic>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#include "testing/test_process.h"

// Runs of the program on Windows: CreateProcess with the standard handles given, and the command
// line quoted as the C runtime splits it again.

namespace gagwit::testing {
namespace {

// `argument` quoted so that the C runtime's parser gives it back unchanged.
std::string quoted(const std::string& argument) {
  // An empty argument needs quotes too, or it would vanish from the command line.
  if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos)
    return argument;
  std::string text = "\"";
  std::size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are special to the parser only in front of a quote. One backslash before a quote
    // becomes 1 * 2 + 1 = 3, which reads back as a backslash and a literal quote; before any other
    // character the run is copied as it is.
    text.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    text += c;
  }
  text.append(backslashes * 2, '\\');
  return text + "\"";
}

// The binary comes first and quoted because start passes no separate program name: CreateProcess
// takes the program from the first word of this line.
std::string commandLine(const std::vector<std::string>& arguments, const char* binary) {
  std::string line = quoted(binary);
  for (const std::string& argument : arguments) {
    line += ' ';
    line += quoted(argument);
  }
  return line;
}

// start lets the child inherit handles, but only those marked so reach it. A handle that failed to
// open passes through unchanged.
HANDLE inheritable(HANDLE handle) {
  if (handle != INVALID_HANDLE_VALUE)
    ::SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  return handle;
}

HANDLE openNull(DWORD access) {
  return inheritable(::CreateFileA("NUL", access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, 0, nullptr));
}

HANDLE openInput(const std::string& path) {
  return inheritable(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// FILE_SHARE_READ lets a test read the file while the program still writes it; readFile in turn
// shares writing, without which its own open would fail beside this handle.
HANDLE createCapture(const std::string& path) {
  return inheritable(::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                   CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// Starts gagwit in `dir` with the three standard handles given; returns its process handle.
HANDLE start(const std::string& dir, const std::vector<std::string>& arguments, HANDLE in,
             HANDLE out, HANDLE err, const char* binary = GAGWIT_BINARY) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  std::string line = commandLine(arguments, binary);
  // Under wine on a loaded machine a start now and then fails for want of resources of its own;
  // a start is tried again a few times before that counts.
  DWORD error = 0;
  // Each failure is followed by 100 ms of sleep, so a program that cannot start at all, such as a
  // missing binary, throws after about two seconds with the error of the last try.
  for (int attempt = 0; attempt < 20; ++attempt) {
    if (::CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                         dir.c_str(), &startup, &process)) {
      error = 0;
      break;
    }
    error = ::GetLastError();
    ::Sleep(100);
  }
  if (error != 0) {
    throw std::runtime_error("cannot start " + line + ": error " + std::to_string(error));
  }
  ::CloseHandle(process.hThread);
  return process.hProcess;
}

// Closes the handle, so anything else to be asked of the process must be asked before. Codes from
// 0x80000000 up come out negative, and 0xFFFFFFFF cannot be told from the -1 of a failed query.
int exitStatus(HANDLE process) {
  ::WaitForSingleObject(process, INFINITE);
  DWORD code = 0;
  bool known = ::GetExitCodeProcess(process, &code);
  ::CloseHandle(process);
  return known ? static_cast<int>(code) : -1;
}

// Null and invalid handles are skipped, since callers pass null for a stream they left out.
void closeAll(std::initializer_list<HANDLE> handles) {
  for (HANDLE handle : handles) {
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
  }
}

RunResult runCaptured(const std::string& dir, const std::vector<std::string>& arguments,
                      Output output, bool measured, const char* binary = GAGWIT_BINARY,
                      const std::string& inputPath = "") {
  TempDir capture;
  HANDLE in = inputPath.empty() ? openNull(GENERIC_READ) : openInput(inputPath);
  HANDLE err = createCapture(capture / "err");
  HANDLE out = nullptr;  // Output::kClosed: no handle at all
  if (output == Output::kCaptured) out = createCapture(capture / "out");
  if (output == Output::kBrokenPipe) {
    HANDLE reader = nullptr;
    // Without security attributes neither end is inheritable. Only the write end is made so below,
    // and the reader is closed before the start, so that the program's writes find no reader.
    if (!::CreatePipe(&reader, &out, nullptr, 0)) throw std::runtime_error("CreatePipe failed");
    ::CloseHandle(reader);
    inheritable(out);
  }
  HANDLE process = start(dir, arguments, in, out, err, binary);
  // The child has its own copies by now; these are no longer needed here.
  closeAll({in, out, err});
  RunResult result;
  ::WaitForSingleObject(process, INFINITE);
  PROCESS_MEMORY_COUNTERS memory{};
  // The handle still answers after the process has ended, and by then the peak is final. The size
  // is in bytes: 5242880 gives 5120 KiB. This has to come before exitStatus, which closes the
  // handle.
  if (measured && ::GetProcessMemoryInfo(process, &memory, sizeof memory)) {
    result.peakKiB = static_cast<long>(memory.PeakWorkingSetSize / 1024);
  }
  result.status = exitStatus(process);
  // A capture file for standard output exists for kCaptured only; kClosed thus gives "<missing>"
  // here, where the POSIX run gives an empty string.
  result.out = output == Output::kCaptured ? readFile(capture / "out") : "<missing>";
  result.err = readFile(capture / "err");
  return result;
}

// Processes that startBinary started, by id, until they are waited for.
std::map<int, HANDLE>& started() {
  // The open handle also keeps Windows from giving the id to another process before the wait. The
  // map has no lock, so startBinary and waitForExit must not run on two threads at once.
  static std::map<int, HANDLE> processes;
  return processes;
}

}  // namespace

RunResult runBinary(const std::string& dir, const std::vector<std::string>& arguments,
                    Output output) {
  return runCaptured(dir, arguments, output, false);
}

RunResult runBinaryMeasured(const std::string& dir, const std::vector<std::string>& arguments) {
  return runCaptured(dir, arguments, Output::kCaptured, true);
}

RunResult runCheckBinary(const std::string& dir, const std::vector<std::string>& arguments) {
  return runCaptured(dir, arguments, Output::kCaptured, false, GAGWIT_CHECK_BINARY);
}

RunResult runImportBinary(const std::string& dir, const std::vector<std::string>& arguments,
                          const std::string& inputPath) {
  return runCaptured(dir, arguments, Output::kCaptured, false, GAGWIT_IMPORT_BINARY, inputPath);
}

RunResult runBinaryOnTerminal(const std::string&, const std::vector<std::string>&,
                              const std::vector<std::string>&,
                              const std::function<void(int process)>&) {
  throw std::runtime_error("no pseudo-terminals on Windows");
}

int startBinary(const std::string& dir, const std::vector<std::string>& arguments,
                const std::string& errPath) {
  HANDLE in = openNull(GENERIC_READ);
  HANDLE out = openNull(GENERIC_WRITE);
  // Null without an `errPath`: standard error then shares the handle of standard output, and
  // closeAll does not close that one twice.
  HANDLE err = errPath.empty() ? nullptr : createCapture(errPath);
  HANDLE process = start(dir, arguments, in, out, err != nullptr ? err : out);
  closeAll({in, out, err});
  int id = static_cast<int>(::GetProcessId(process));
  started()[id] = process;
  return id;
}

int waitForExit(int process) {
  auto found = started().find(process);
  // An id that startBinary did not return, or one already waited for, gives -1 at once.
  if (found == started().end()) return -1;
  HANDLE handle = found->second;
  started().erase(found);
  return exitStatus(handle);
}

// Read as a reader that lets the file be replaced meanwhile, as the program's own files are.
std::string readFile(const std::string& path) {
  HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "<missing>";
  std::string bytes;
  char buffer[4096];
  DWORD count = 0;
  // At the end of the file ReadFile succeeds with a count of 0. A read that fails also ends the
  // loop, and the bytes so far are returned.
  while (::ReadFile(file, buffer, sizeof buffer, &count, nullptr) && count > 0)
    bytes.append(buffer, count);
  ::CloseHandle(file);
  return bytes;
}

// `failures` needs no atomic: the thread alone changes it, and stop() reads it after the join.
struct BackgroundLoop::State {
  std::atomic<bool> stop = false;
  int failures = 0;
  std::thread thread;
};

BackgroundLoop::BackgroundLoop(std::function<bool()> check) : state_(std::make_unique<State>()) {
  // The thread holds a plain pointer to the state, which stays valid because the destructor joins
  // the thread before state_ is freed. `check` shares the test's memory here, so data that both
  // use needs its own synchronisation.
  state_->thread = std::thread([state = state_.get(), check = std::move(check)] {
    while (!state->stop) {
      if (!check() && state->failures < 100) ++state->failures;
    }
  });
}

BackgroundLoop::~BackgroundLoop() { stop(); }

int BackgroundLoop::stop() {
  // After a join the thread is no longer joinable, so a second call, such as the destructor's,
  // returns -1 without waiting.
  if (!state_->thread.joinable()) return -1;
  state_->stop = true;
  // Waits for a check under way to finish; one that never returns would hang the test here.
  state_->thread.join();
  return state_->failures;
}

bool canRunAsOthers() { return false; }

RunResult runBinaryAs(const Account&, const std::string&, const std::vector<std::string>&, bool) {
  throw std::runtime_error("running as another user is done on POSIX only");
}

RunResult runImportBinaryAs(const Account&, const std::string&, const std::vector<std::string>&) {
  throw std::runtime_error("running as another user is done on POSIX only");
}

bool makeFifo(const std::string&) { return false; }

bool makeSymbolicLink(const std::string&, const std::string&) { return false; }

std::string deviceName() { return "NUL"; }

bool namesIgnoreCase() { return true; }

bool hasPseudoTerminals() { return false; }

// This holds for readers that do not share deletion; readFile above does share it.
bool readersHoldOffReplacement() { return true; }

}  // namespace gagwit::testing
