#ifndef GAGWIT_TESTING_TEST_PROCESS_H_
#define GAGWIT_TESTING_TEST_PROCESS_H_

// Test helpers: fresh temporary folders, whole-file reads and writes, and runs of the built
// gagwit binary with its output captured.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gagwit::testing {

// A new empty folder in the system's temporary folder ($TMPDIR, or /tmp), removed with everything
// in it at destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // `name` inside the folder.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

void writeFile(const std::string& path, const std::string& bytes);
// The file's bytes; "<missing>" when it cannot be read. Another process may replace or remove
// the file while it is read.
std::string readFile(const std::string& path);
bool fileExists(const std::string& path);
// Makes the folder `path`; throws when it cannot.
void makeFolder(const std::string& path);

// What the system offers for tests that need more than files and folders. Each maker returns
// false where the system has no such thing; the test then leaves out the cases that need it.
bool makeFifo(const std::string& path);
bool makeSymbolicLink(const std::string& target, const std::string& path);
// A device that is no regular file and takes any write ("/dev/zero", "NUL").
std::string deviceName();
// Whether file names ignore case on this system, so that the program opens them as written.
bool namesIgnoreCase();
// Whether runBinaryOnTerminal can run here.
bool hasPseudoTerminals();
// Whether a reader of a file keeps it from being replaced until it lets go (Windows).
bool readersHoldOffReplacement();

struct RunResult {
  // The exit status; 128 and the signal's number for a process that a signal ended, as a shell
  // shows it; -1 when the process could not be waited for.
  int status = -1;
  std::string out;
  std::string err;
  long peakKiB = 0;  // peak resident memory, measured by runBinaryMeasured only
};

// What the run's standard output is.
enum class Output {
  kCaptured,    // a file, read back into RunResult::out
  kBrokenPipe,  // a pipe whose reader has gone
  kClosed,      // no open file descriptor at all
};

// Runs the gagwit binary with `arguments` in the folder `dir`, standard input from /dev/null,
// standard error captured, standard output as `output` says.
RunResult runBinary(const std::string& dir, const std::vector<std::string>& arguments,
                    Output output = Output::kCaptured);

// runBinary for the built gagwit-check.
RunResult runCheckBinary(const std::string& dir, const std::vector<std::string>& arguments);

// runBinary for the built gagwit-import, with standard input from the file `inputPath` where one
// is named.
RunResult runImportBinary(const std::string& dir, const std::vector<std::string>& arguments,
                          const std::string& inputPath = "");

// runBinary, with the run's peak resident memory measured.
RunResult runBinaryMeasured(const std::string& dir, const std::vector<std::string>& arguments);

// The same with standard output and error on one pseudo-terminal in raw mode (no line-end
// translation), with `environment` ("NAME=value") added; `out` holds what the terminal received,
// `err` stays empty. `meanwhile`, where given, is called with the process's id once it has started.
RunResult runBinaryOnTerminal(const std::string& dir, const std::vector<std::string>& arguments,
                              const std::vector<std::string>& environment = {},
                              const std::function<void(int process)>& meanwhile = {});

// A user to run the program as: its user and group ids, and its supplementary groups.
struct Account {
  std::uint32_t user;
  std::uint32_t group;
  std::vector<std::uint32_t> groups;
};

// Whether this process may run programs as other users (it runs as root on POSIX).
bool canRunAsOthers();

// runBinary, or with `check` runCheckBinary, as `account`, which must be able to reach `dir`.
// The program runs from a copy in a folder that everyone may reach.
// REQUIRES: canRunAsOthers()
RunResult runBinaryAs(const Account& account, const std::string& dir,
                      const std::vector<std::string>& arguments, bool check = false);
// The same for gagwit-import.
// REQUIRES: canRunAsOthers()
RunResult runImportBinaryAs(const Account& account, const std::string& dir,
                            const std::vector<std::string>& arguments);

// The command that runs a program of this build (the emulator of a cross build), or nothing.
std::vector<std::string> emulatorCommand();

// Whether the program runs under an emulator, which takes memory of its own.
bool emulated();

// Starts gagwit in `dir` with its input and output on /dev/null and returns its process id; its
// standard error goes to the file `errPath` where one is given, otherwise to /dev/null too.
int startBinary(const std::string& dir, const std::vector<std::string>& arguments,
                const std::string& errPath = {});

// Waits for a process that startBinary started; returns its status as RunResult::status says.
int waitForExit(int process);

// Runs `check` over and over beside the test until stop(), counting the times (up to 100) it
// returns false. On POSIX it runs in a child process, so that the test can start programs
// meanwhile without forking beside a thread of its own (qemu-user cannot do that safely); on
// Windows in a thread.
class BackgroundLoop {
 public:
  explicit BackgroundLoop(std::function<bool()> check);
  ~BackgroundLoop();
  BackgroundLoop(const BackgroundLoop&) = delete;
  BackgroundLoop& operator=(const BackgroundLoop&) = delete;

  // Ends the loop; returns how many checks failed, or -1 when the loop did not end cleanly.
  int stop();

  struct State;

 private:
  std::unique_ptr<State> state_;
};

// Waits until `condition` holds, asking again every millisecond; returns false when it still does
// not after two minutes, which only a program that hangs or never gets there takes.
bool waitUntil(const std::function<bool()>& condition);

// The entries of the folder `dir`, sorted, without "." and "..", and without the lock files that
// runs keep beside display files (names ending in ".gagwit-lock"), which lockFilesIn lists.
std::vector<std::string> listFolder(const std::string& dir);
std::vector<std::string> lockFilesIn(const std::string& dir);

}  // namespace gagwit::testing

#endif  // GAGWIT_TESTING_TEST_PROCESS_H_
