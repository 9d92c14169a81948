/*
 * Carries a program's output from standard streams through ConsoleStreamBuffer into a
 * ConsoleBuffer, whose flush() writes it to the system's console. runOnConsole builds that chain
 * for streams 1 and 2 and runs the program on it.
 */
#include "console/console_output.h"

#include <cerrno>
#include <optional>

namespace gagwit {

void ConsoleBuffer::flush() {
  std::size_t done = 0;
  while (done < pending_.size()) {
    std::size_t count = 0;
    Error error =
        system_.writeConsole(stream_, pending_.data() + done, pending_.size() - done, count);
    if (error == EINTR) continue;
    // An interrupted write is tried again, but another error, or a write that took no bytes, ends
    // the loop, which might otherwise never finish. The unwritten rest is then dropped.
    if (error != 0 || count == 0) break;
    done += count;
  }
  pending_.clear();
}

void StreamOutput::write(std::string_view bytes) {
  out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

ConsoleStreamBuffer::int_type ConsoleStreamBuffer::overflow(int_type c) {
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    char byte = traits_type::to_char_type(c);
    out_.write({&byte, 1});
  }
  // Returning the end-of-file value would tell the stream that the write failed, so it is mapped
  // to another value.
  return traits_type::not_eof(c);
}

std::streamsize ConsoleStreamBuffer::xsputn(const char* bytes, std::streamsize size) {
  out_.write({bytes, static_cast<std::size_t>(size)});
  return size;
}

int ConsoleStreamBuffer::sync() {
  out_.flush();
  return 0;
}

bool consoleTakesEscapes(System& system, int stream) {
  std::optional<std::string> noColor = system.environment("NO_COLOR");
  std::optional<std::string> term = system.environment("TERM");
  // An empty NO_COLOR counts as unset, and an unset TERM does not refuse.
  bool refused = (noColor && !noColor->empty()) || term == "dumb";
  return !refused && system.consoleTakesEscapes(stream);
}

int runOnConsole(const std::function<int(System&, std::ostream& out, std::ostream& err)>& program) {
  System& system = realSystem();
  system.prepareProcess();
  ConsoleBuffer outConsole(system, 1);
  ConsoleBuffer errConsole(system, 2);
  ConsoleStreamBuffer outBuffer(outConsole);
  ConsoleStreamBuffer errBuffer(errConsole);
  std::ostream out(&outBuffer);
  std::ostream err(&errBuffer);
  return program(system, out, err);
}

}  // namespace gagwit
