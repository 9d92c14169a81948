/*
 * Holds console text in memory until a flush hands it to the system, and decides whether a stream
 * may get escape sequences.
 */
#include "run/console_output.h"

#include <cerrno>
#include <optional>

namespace gagwit {

ConsoleBuffer::int_type ConsoleBuffer::overflow(int_type c) {
  if (!traits_type::eq_int_type(c, traits_type::eof())) pending_ += traits_type::to_char_type(c);
  return traits_type::not_eof(c);
}

std::streamsize ConsoleBuffer::xsputn(const char* bytes, std::streamsize size) {
  pending_.append(bytes, static_cast<std::size_t>(size));
  return size;
}

int ConsoleBuffer::sync() {
  std::size_t done = 0;
  while (done < pending_.size()) {
    std::size_t count = 0;
    Error error =
        system_.writeConsole(stream_, pending_.data() + done, pending_.size() - done, count);
    if (error == EINTR) continue;
    // A write that takes no bytes and names no error also ends the loop, which would otherwise
    // never finish.
    if (error != 0 || count == 0) break;
    done += count;
  }
  // What could not be written goes too. With the 0 returned below, the stream above sets no error
  // state and later text is still tried.
  pending_.clear();
  return 0;
}

bool consoleTakesEscapes(System& system, int stream) {
  std::optional<std::string> noColor = system.environment("NO_COLOR");
  std::optional<std::string> term = system.environment("TERM");
  bool refused = (noColor && !noColor->empty()) || term == "dumb";
  return !refused && system.consoleTakesEscapes(stream);
}

}  // namespace gagwit
