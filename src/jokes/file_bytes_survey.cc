#include "jokes/file_bytes_survey.h"

#include <cstring>
#include <vector>

#include "text/text_lines.h"

namespace gagwit {
namespace {

bool isBlankByte(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0' || c == kCtrlZ;
}

}  // namespace

void FileBytesSurvey::add(std::string_view bytes) {
  if (afterCtrlZ_) {
    addAfterCtrlZ(bytes);
    return;
  }
  std::size_t ctrlZ = bytes.find(kCtrlZ);
  addBeforeCtrlZ(bytes.substr(0, ctrlZ));
  if (ctrlZ == std::string_view::npos) return;
  // The run's file ends here; what follows is a file of its own.
  endLine(false);
  afterCtrlZ_ = true;
  addAfterCtrlZ(bytes.substr(ctrlZ + 1));
}

// Only the start of each line matters: the rest is passed over from one LF to the next. Where the
// bytes hold no NUL, a line's start is its first bytes.
void FileBytesSurvey::addBeforeCtrlZ(std::string_view bytes) {
  bool nul = std::memchr(bytes.data(), '\0', bytes.size()) != nullptr;
  while (!bytes.empty()) {
    const void* found = std::memchr(bytes.data(), '\n', bytes.size());
    std::size_t end = found ? static_cast<const char*>(found) - bytes.data() : bytes.size();
    if (!nul && start_.empty() && !longer_) {
      longer_ = end > kKept;
      if (!longer_) start_.assign(bytes.data(), end);
    } else {
      for (std::size_t i = 0; i < end && !longer_; ++i) takeByte(bytes[i]);
    }
    if (!found) return;
    endLine(true);
    bytes.remove_prefix(end + 1);
  }
}

void FileBytesSurvey::addAfterCtrlZ(std::string_view bytes) {
  for (char c : bytes) {
    textAfterCtrlZ_ = textAfterCtrlZ_ || !isBlankByte(c);
    if (c == '\n') {
      endLine(true);
    } else if (!longer_) {
      takeByte(c);
    }
  }
}

void FileBytesSurvey::takeByte(char byte) {
  if (byte == '\0') return;  // a run drops NUL bytes as it reads them
  if (start_.size() == kKept) {
    longer_ = true;
  } else {
    start_ += byte;
  }
}

void FileBytesSurvey::endLine(bool byLf) {
  ++lines_;
  std::string_view line = start_;
  bool crLf = line.ends_with('\r');
  if (crLf) line.remove_suffix(1);
  if (!longer_) {
    if (line == "%" && !afterCtrlZ_) percentLines_.add(lines_);
    if (line == "***" && afterCtrlZ_) ++separatorsAfterCtrlZ_;
    if (line == "***" && !afterCtrlZ_ && byLf && !crLf) lfSeparators_.add(lines_);
  }
  start_.clear();
  longer_ = false;
}

void FileBytesSurvey::finish() {
  if (!start_.empty() || longer_) endLine(false);
}

std::size_t SurveyedSource::read(char* buffer, std::size_t size) {
  std::size_t count = source_->read(buffer, size);
  survey_.add({buffer, count});
  return count;
}

void SurveyedSource::readToEnd() {
  std::vector<char> buffer(std::size_t{1} << 16);
  while (read(buffer.data(), buffer.size()) != 0) {
  }
  survey_.finish();
}

}  // namespace gagwit
