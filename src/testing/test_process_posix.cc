/*
 * Starts a built program in a child process and gathers its exit status and output for a test. In
 * the child, the descriptors are set up first and execGagwit then replaces the process; the parent
 * waits in exitStatus and reads the capture files back only after that. A terminal run turns this
 * round and reads before it waits. startBinary and waitForExit split a run in two, tied together
 * by the process id alone. BackgroundLoop instead forks a child that goes on running the test's
 * own code until a pipe closes.
 */
#include "testing/test_process.h"

// Runs of the program on POSIX systems: fork, exec and pseudo-terminals.

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#if defined(__APPLE__)
#include <util.h>
#else
#include <pty.h>
#endif

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace gagwit::testing {
namespace {

// Replaces the current (child) process with gagwit run in `dir`; with a `peakReport`, through the
// launcher that measures its memory.
[[noreturn]] void execGagwit(const std::string& dir, const std::vector<std::string>& arguments,
                             const std::string& peakReport = {},
                             const char* binary = GAGWIT_BINARY) {
  // The pointers in argv borrow from `emulator` and the parameters, which stay alive because this
  // function never returns. A measured run without an emulator becomes launcher, report path,
  // binary, arguments, null; under an emulator it is the emulator's command, binary, arguments,
  // null.
  std::vector<std::string> emulator = emulatorCommand();
  std::vector<char*> argv;
  auto program = [&](const char* path) {
    for (std::string& part : emulator) argv.push_back(part.data());
    argv.push_back(const_cast<char*>(path));
  };
  // Under an emulator the launcher would measure the emulator: the run is not measured there.
  if (!peakReport.empty() && emulator.empty()) {
    program(GAGWIT_PEAK_MEMORY);
    argv.push_back(const_cast<char*>(peakReport.c_str()));
  }
  program(binary);
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // The folder changes first, so a relative path in argv[0] is looked up from `dir`. A failure of
  // either call ends in status 127; _exit keeps the child from running the test process's exit
  // handlers and flushing its copied buffers.
  if (::chdir(dir.c_str()) == 0) ::execvp(argv[0], argv.data());
  ::_exit(127);
}

int exitStatus(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A run ended by SIGKILL, signal 9, gives 137, the same as a program that exits with 137 itself.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readAll(int fd) {
  std::string bytes;
  char buffer[4096];
  for (;;) {
    ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return bytes;  // a pseudo-terminal reports EIO once the child is gone
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
}

RunResult runCaptured(const std::string& dir, const std::vector<std::string>& arguments,
                      Output output, bool measured, const char* binary = GAGWIT_BINARY,
                      const std::string& inputPath = "") {
  TempDir capture;
  std::string outPath = capture / "out";
  std::string errPath = capture / "err";
  int brokenPipe[2];
  // The pipe is made for every kind of output but serves kBrokenPipe only. Its read end is closed
  // before the fork, so that neither process holds a reader and the program's first write already
  // fails.
  if (::pipe(brokenPipe) != 0) throw std::runtime_error("pipe failed");
  ::close(brokenPipe[0]);
  pid_t child = ::fork();
  if (child == 0) {
    int in = ::open(inputPath.empty() ? "/dev/null" : inputPath.c_str(), O_RDONLY);
    int out = output == Output::kBrokenPipe
                  ? brokenPipe[1]
                  : ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0) ::_exit(127);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    // An opened descriptor may itself be 0, 1 or 2 if the test process had that one closed;
    // closing it here would take a standard stream away again.
    for (int fd : {in, out, err}) {
      if (fd > 2) ::close(fd);
    }
    // The capture file was opened before this, so `out` comes back empty for kClosed; for
    // kBrokenPipe no such file is made and `out` reads "<missing>".
    if (output == Output::kClosed) ::close(1);
    ::signal(SIGPIPE, SIG_DFL);  // as a shell would start it
    execGagwit(dir, arguments, measured ? capture / "peak" : "", binary);
  }
  ::close(brokenPipe[1]);
  RunResult result;
  result.status = exitStatus(child);
  result.out = readFile(outPath);
  result.err = readFile(errPath);
  // Under an emulator no report is written and peakKiB stays 0. Otherwise a report that is missing
  // or does not start with a number makes std::stol throw.
  if (measured && !emulated()) result.peakKiB = std::stol(readFile(capture / "peak"));
  return result;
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

RunResult runBinaryOnTerminal(const std::string& dir, const std::vector<std::string>& arguments,
                              const std::vector<std::string>& environment,
                              const std::function<void(int process)>& meanwhile) {
  // Flags that start at zero and go through cfmakeraw leave output processing off: a "\n" arrives
  // as "\n", not as "\r\n".
  termios raw{};
  ::cfmakeraw(&raw);
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int terminal = -1;
  // forkpty puts all three standard streams of the child on the terminal, standard input included.
  pid_t child = ::forkpty(&terminal, nullptr, &raw, &size);
  if (child == 0) {
    ::setenv("TERM", "xterm", 1);
    ::unsetenv("NO_COLOR");
    // putenv keeps the pointer, not a copy, which works because `environment` lives until the
    // exec. These settings come last, so they can override TERM or bring NO_COLOR back.
    for (const std::string& setting : environment) ::putenv(const_cast<char*>(setting.c_str()));
    execGagwit(dir, arguments);
  }
  if (child < 0) throw std::runtime_error("forkpty failed");
  // Nothing reads the terminal until the callback returns, so a program that fills its buffer
  // blocks until then. The child may not have reached its exec yet.
  if (meanwhile) meanwhile(child);
  RunResult result;
  // Reading to the end comes before the wait: a program stuck on a full terminal buffer would
  // never exit.
  result.out = readAll(terminal);
  ::close(terminal);
  result.status = exitStatus(child);
  return result;
}

int startBinary(const std::string& dir, const std::vector<std::string>& arguments,
                const std::string& errPath) {
  pid_t child = ::fork();
  if (child == 0) {
    int null = ::open("/dev/null", O_RDWR);
    int err = errPath.empty() ? null : ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (null < 0 || err < 0) ::_exit(127);
    for (int fd = 0; fd <= 2; ++fd) ::dup2(fd == 2 ? err : null, fd);
    // Without an `errPath` both entries are the same descriptor, and the second close merely
    // fails.
    for (int fd : {null, err}) {
      if (fd > 2) ::close(fd);
    }
    execGagwit(dir, arguments);
  }
  return child;
}

int waitForExit(int process) { return exitStatus(process); }

bool canRunAsOthers() { return ::geteuid() == 0; }

namespace {

RunResult runAs(const Account& account, const std::string& dir,
                const std::vector<std::string>& arguments, const char* binary) {
  TempDir shared;  // the program's copy and the captured output
  std::string program = shared / "program";
  std::filesystem::copy_file(binary, program);
  if (::chmod(shared.path().c_str(), 0755) != 0 || ::chmod(program.c_str(), 0755) != 0) {
    throw std::runtime_error("cannot share " + program);
  }
  // Opened here, before the child gives up its rights: the account could not open these files of
  // mode 0600 itself, but it can write through the inherited descriptors. O_CLOEXEC closes the
  // originals at the exec, while the copies that dup2 makes stay open.
  int out = ::open((shared / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  int err = ::open((shared / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (out < 0 || err < 0) throw std::runtime_error("cannot capture the output");
  std::vector<gid_t> groups(account.groups.begin(), account.groups.end());
  pid_t child = ::fork();
  if (child == 0) {
    int null = ::open("/dev/null", O_RDONLY);
    bool ready = null >= 0 && ::dup2(null, 0) == 0 && ::dup2(out, 1) == 1 && ::dup2(err, 2) == 2;
    // The user id has to change last, since setting the groups and the group id needs the rights
    // that go with it. Real, effective and saved ids are all set, so the program cannot switch
    // back.
    ready = ready && ::setgroups(groups.size(), groups.data()) == 0 &&
            ::setresgid(account.group, account.group, account.group) == 0 &&
            ::setresuid(account.user, account.user, account.user) == 0;
    // 126 marks a setup that failed, apart from the 127 of a folder or program that could not be
    // entered or run.
    if (!ready) ::_exit(126);
    execGagwit(dir, arguments, {}, program.c_str());
  }
  ::close(out);
  ::close(err);
  if (child < 0) throw std::runtime_error("fork failed");
  RunResult result;
  result.status = exitStatus(child);
  result.out = readFile(shared / "out");
  result.err = readFile(shared / "err");
  return result;
}

}  // namespace

RunResult runBinaryAs(const Account& account, const std::string& dir,
                      const std::vector<std::string>& arguments, bool check) {
  return runAs(account, dir, arguments, check ? GAGWIT_CHECK_BINARY : GAGWIT_BINARY);
}

RunResult runImportBinaryAs(const Account& account, const std::string& dir,
                            const std::vector<std::string>& arguments) {
  return runAs(account, dir, arguments, GAGWIT_IMPORT_BINARY);
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  std::ostringstream bytes;
  // An empty file sets the failbit of `bytes` here, but str() still gives the right result, "".
  bytes << in.rdbuf();
  return bytes.str();
}

struct BackgroundLoop::State {
  pid_t child = -1;
  int stop = -1;  // the write end of a pipe; the child ends when it is closed
};

// The child works on a copy of the test's memory: what `check` changes there is not seen by the
// test, and the count comes back through the exit status alone.
BackgroundLoop::BackgroundLoop(std::function<bool()> check) : state_(std::make_unique<State>()) {
  int stop[2];
  if (::pipe(stop) != 0) throw std::runtime_error("pipe failed");
  state_->child = ::fork();
  if (state_->child == 0) {
    ::close(stop[1]);
    int failures = 0;
    pollfd done{stop[0], POLLIN, 0};
    // With a timeout of 0 poll returns at once: 0 while the pipe is open and silent, 1 for the
    // hang-up after stop() has closed the write end.
    while (::poll(&done, 1, 0) == 0) {
      // An exit status keeps eight bits, so without the limit 256 failures would read as 0.
      if (!check() && failures < 100) ++failures;
    }
    ::_exit(failures);
  }
  ::close(stop[0]);
  state_->stop = stop[1];
  if (state_->child < 0) throw std::runtime_error("fork failed");
}

BackgroundLoop::~BackgroundLoop() { stop(); }

int BackgroundLoop::stop() {
  // After the first call `stop` is -1, so the destructor neither closes nor waits a second time
  // after an explicit stop().
  if (state_->stop < 0) return -1;
  ::close(std::exchange(state_->stop, -1));
  return exitStatus(state_->child);
}

bool makeFifo(const std::string& path) { return ::mkfifo(path.c_str(), 0666) == 0; }

bool makeSymbolicLink(const std::string& target, const std::string& path) {
  return ::symlink(target.c_str(), path.c_str()) == 0;
}

std::string deviceName() { return "/dev/zero"; }

bool namesIgnoreCase() { return false; }

bool hasPseudoTerminals() { return true; }

bool readersHoldOffReplacement() { return false; }

}  // namespace gagwit::testing
