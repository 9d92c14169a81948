#ifndef GAGWIT_RUN_CONSOLE_OUTPUT_H_
#define GAGWIT_RUN_CONSOLE_OUTPUT_H_

// The process's standard output and standard error as the screens see them.

#include <streambuf>
#include <string>

#include "os/system.h"

namespace gagwit {

// A stream buffer that hands what is written to standard stream `stream` (1 or 2) of `system`
// when it is flushed, and when it goes. A write that fails is dropped: the console never stops a
// run.
class ConsoleBuffer : public std::streambuf {
 public:
  ConsoleBuffer(System& system, int stream) : system_(system), stream_(stream) {}
  ~ConsoleBuffer() override { sync(); }
  ConsoleBuffer(const ConsoleBuffer&) = delete;
  ConsoleBuffer& operator=(const ConsoleBuffer&) = delete;

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* bytes, std::streamsize size) override;
  int sync() override;

 private:
  System& system_;
  int stream_;
  std::string pending_;
};

// Whether escape sequences may go to standard stream `stream`: NO_COLOR is unset or empty, TERM
// is not "dumb", and the stream is a terminal that takes them.
bool consoleTakesEscapes(System& system, int stream);

}  // namespace gagwit

#endif  // GAGWIT_RUN_CONSOLE_OUTPUT_H_
