#ifndef GAGWIT_TEXT_LINE_MODEL_H_
#define GAGWIT_TEXT_LINE_MODEL_H_

// For tests: the line rules said as plainly as possible, one byte at a time, to check the line
// reader against.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "testing/string_io.h"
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

// How many lines equal to `text` the model finds before the end or a line too long.
inline std::uint64_t modelCount(std::string_view file, std::string_view text) {
  std::uint64_t count = 0;
  for (const std::string& line : modelLines(file).lines) count += line == text;
  return count;
}

// What TextLineReader::skipLines finds in all of `file`, read `chunk` bytes at a time.
inline std::uint64_t skippedCount(const std::string& file, std::string_view text,
                                  std::size_t chunk) {
  TextLineReader reader(std::make_unique<StringSource>(file, chunk), "test");
  std::uint64_t found = 0;
  reader.skipLines(text, found, UINT64_MAX);
  return found;
}

// The line after the `nth` line equal to `text`, by skipLines and then readLine; empty with
// `found` false when there is none.
inline std::string lineAfterSkipping(const std::string& file, std::string_view text,
                                     std::uint64_t nth, std::size_t chunk, bool& found) {
  TextLineReader reader(std::make_unique<StringSource>(file, chunk), "test");
  std::uint64_t passed = 0;
  std::string_view line;
  found = reader.skipLines(text, passed, nth) == LineRead::kLine &&
          reader.nextLine(line) == LineRead::kLine;
  return found ? std::string(line) : std::string();
}

// The same by the model.
inline std::string modelLineAfter(std::string_view file, std::string_view text, std::uint64_t nth,
                                  bool& found) {
  ModelLines model = modelLines(file);
  std::uint64_t passed = 0;
  for (std::size_t i = 0; i < model.lines.size(); ++i) {
    if (model.lines[i] == text && ++passed == nth) {
      found = i + 1 < model.lines.size();
      return found ? model.lines[i + 1] : std::string();
    }
  }
  found = false;
  return {};
}

// What TextLineReader makes of `file` when its source hands out `chunk` bytes at a time.
inline ModelLines readerLines(const std::string& file, std::size_t chunk) {
  TextLineReader reader(std::make_unique<StringSource>(file, chunk), "test");
  ModelLines read;
  std::string_view line;
  LineRead end;
  while ((end = reader.nextLine(line)) == LineRead::kLine) read.lines.emplace_back(line);
  read.tooLong = end == LineRead::kTooLong;
  return read;
}

// The same, taking lines in blocks wherever the reader hands out one and splitting the blocks at
// their line ends; `blocksSound` turns false where a block holds what it may not.
inline ModelLines blockReaderLines(const std::string& file, std::size_t chunk, bool& blocksSound) {
  TextLineReader reader(std::make_unique<StringSource>(file, chunk), "test");
  ModelLines read;
  std::string_view block;
  for (;;) {
    while (reader.nextLineBlock(block)) {
      blocksSound = blocksSound && !block.empty() && block.ends_with(kLineEnd);
      for (std::size_t end; (end = block.find(kLineEnd)) != std::string_view::npos;) {
        std::string_view line = block.substr(0, end);
        blocksSound = blocksSound && line.size() <= kLongestLine &&
                      line.find_first_of(std::string_view("\r\n\0\x1a", 4)) == line.npos;
        read.lines.emplace_back(line);
        block.remove_prefix(end + kLineEnd.size());
      }
      blocksSound = blocksSound && block.empty();
    }
    std::string_view line;
    LineRead end = reader.nextLine(line);
    if (end != LineRead::kLine) {
      read.tooLong = end == LineRead::kTooLong;
      return read;
    }
    read.lines.emplace_back(line);
  }
}

}  // namespace gagwit::testing

#endif  // GAGWIT_TEXT_LINE_MODEL_H_
