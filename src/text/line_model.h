#ifndef GAGWIT_TEXT_LINE_MODEL_H_
#define GAGWIT_TEXT_LINE_MODEL_H_

// For tests: the line rules said as plainly as possible, one byte at a time, to check the line
// reader against.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "text/byte_io.h"
#include "text/run_failure.h"
#include "text/text_lines.h"

namespace gagwit::testing {

struct ModelLines {
  std::vector<std::string> lines;  // the lines read before the end or the failure
  bool tooLong = false;            // reading ended at a line too long to hold
};

inline ModelLines modelLines(std::string_view file) {
  // NUL bytes are dropped; the file ends at its first Ctrl-Z.
  std::string bytes;
  for (char byte : file) {
    if (byte == '\x1a') break;
    if (byte != '\0') bytes += byte;
  }
  ModelLines model;
  std::size_t next = 0;
  while (next < bytes.size()) {
    std::string line;
    while (next < bytes.size()) {
      char byte = bytes[next++];
      bool afterLf = !line.empty() && line.back() == '\n';
      if (byte == '\r' && !afterLf) {
        if (next < bytes.size() && bytes[next] == '\n') ++next;
        break;
      }
      line += byte;
      if (line.size() > kLongestLine) {
        model.tooLong = true;
        return model;
      }
    }
    model.lines.push_back(line);
  }
  return model;
}

// What TextLineReader makes of `file` when its source hands out `chunk` bytes at a time.
inline ModelLines readerLines(const std::string& file, std::size_t chunk) {
  TextLineReader reader(std::make_unique<StringSource>(file, chunk), "test");
  ModelLines read;
  for (;;) {
    try {
      read.lines.emplace_back(reader.readLine());
    } catch (const RunFailure& failure) {
      read.tooLong = failure.kind == RunFailure::Kind::kLineTooLong;
      return read;
    }
  }
}

}  // namespace gagwit::testing

#endif  // GAGWIT_TEXT_LINE_MODEL_H_
