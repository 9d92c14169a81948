#ifndef GAGWIT_CONSOLE_CONSOLE_OUTPUT_H_
#define GAGWIT_CONSOLE_CONSOLE_OUTPUT_H_

// The process's standard output and standard error as the screens see them.

#include <functional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

#include "os/system.h"

namespace gagwit {

// Where the screens' text goes. Failures are the output's own: the console never stops a run.
class ConsoleOutput {
 public:
  virtual ~ConsoleOutput() = default;
  virtual void write(std::string_view bytes) = 0;
  // Passes on what is held.
  virtual void flush() = 0;
};

// Standard stream `stream` (1 or 2) of `system`, which gets what is written when it is flushed,
// and when it goes. A write that fails is dropped. No C++ stream is made: a run starts without
// setting up the library's locales.
class ConsoleBuffer : public ConsoleOutput {
 public:
  ConsoleBuffer(System& system, int stream) : system_(system), stream_(stream) {}
  ~ConsoleBuffer() override { flush(); }
  ConsoleBuffer(const ConsoleBuffer&) = delete;
  ConsoleBuffer& operator=(const ConsoleBuffer&) = delete;

  void write(std::string_view bytes) override { pending_.append(bytes); }
  void flush() override;

 private:
  System& system_;
  int stream_;
  std::string pending_;
};

// A C++ output stream as console output, for the check's report and for tests.
class StreamOutput : public ConsoleOutput {
 public:
  explicit StreamOutput(std::ostream& out) : out_(out) {}
  void write(std::string_view bytes) override;
  void flush() override { out_.flush(); }

 private:
  std::ostream& out_;
};

// A stream buffer over console output, for the code that writes with a C++ output stream.
class ConsoleStreamBuffer : public std::streambuf {
 public:
  explicit ConsoleStreamBuffer(ConsoleOutput& out) : out_(out) {}

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* bytes, std::streamsize size) override;
  int sync() override;

 private:
  ConsoleOutput& out_;
};

// Readies the running system's process for a program (see System::prepareProcess) and runs
// `program` with the system, standard output and standard error as C++ streams, which get what
// is written when `program` returns; returns its exit status.
int runOnConsole(const std::function<int(System&, std::ostream& out, std::ostream& err)>& program);

// Whether escape sequences may go to standard stream `stream`: NO_COLOR is unset or empty, TERM
// is not "dumb", and the stream is a terminal that takes them.
bool consoleTakesEscapes(System& system, int stream);

}  // namespace gagwit

#endif  // GAGWIT_CONSOLE_CONSOLE_OUTPUT_H_
