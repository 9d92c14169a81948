#include "jokes/file_bytes_survey.h"

#include <cstring>
#include <vector>

#include "base/byte_words.h"
#include "jokes/byte_tally.h"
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
  // Most pieces hold neither NUL nor Ctrl-Z, and no line the survey notes.
  if (ByteTally tally = tallyBytes(bytes); !tally.stopper) {
    addPlain(bytes, tally);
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

void FileBytesSurvey::addBeforeCtrlZ(std::string_view bytes) {
  if (std::memchr(bytes.data(), '\0', bytes.size()) != nullptr) {
    while (!bytes.empty() && takeLine(bytes)) {
    }
    return;
  }
  addPlain(bytes, tallyBytes(bytes));
}

void FileBytesSurvey::addPlain(std::string_view bytes, const ByteTally& tally) {
  std::uint64_t linesAtStart = lines_;
  // The rest of a line begun in the bytes before.
  if ((!start_.empty() || longer_) && !takeLine(bytes)) return;
  // Every line from here starts in these bytes, and only short ones that start with % or * can
  // be one the survey notes: it looks at those alone, and counts the rest. A line "***" that it
  // notes ends in an LF right after its last asterisk, which a file of CR LF line ends never
  // holds.
  std::uint64_t linesBefore = lines_;
  if (tally.percentFirst) lookAtShortLines(bytes, '%', linesBefore);
  if (tally.starBeforeLf) lookAtShortLines(bytes, '*', linesBefore);
  lines_ = linesAtStart + tally.lineFeeds;
  std::size_t lastEnd = bytes.rfind('\n');
  std::string_view rest = lastEnd == std::string_view::npos ? bytes : bytes.substr(lastEnd + 1);
  longer_ = rest.size() > kKept;
  if (!longer_) start_.assign(rest);
}

// The lines ended in `bytes`, which hold no NUL and start at a line start, that start with
// `firstByte` and are short enough to be one the survey notes; `linesBefore` lines came before.
void FileBytesSurvey::lookAtShortLines(std::string_view bytes, char firstByte,
                                       std::uint64_t linesBefore) {
  std::size_t counted = 0;  // the LFs before it are in `lineFeeds`
  std::uint64_t lineFeeds = 0;
  for (std::size_t at = bytes.find(firstByte); at != std::string_view::npos;) {
    std::size_t next = at + 1;
    if (at == 0 || bytes[at - 1] == '\n') {
      std::string_view line = bytes.substr(at, kKept + 1);
      std::size_t end = line.find('\n');
      // The next line starts after this one's LF. Where none is in reach, this one is longer
      // than any the survey notes, or the last, not ended in these bytes.
      next = end == std::string_view::npos ? at + line.size() : at + end + 1;
      line = line.substr(0, end);
      if (end != std::string_view::npos && notable(line, true)) {
        lineFeeds += countByte(bytes.substr(counted, at - counted), '\n');
        counted = at;
        note(line, linesBefore + lineFeeds + 1);
      }
    }
    at = bytes.find(firstByte, next);
  }
}

// Only the start of each line matters: the rest is passed over to the LF. NUL bytes are left out,
// as a run drops them.
bool FileBytesSurvey::takeLine(std::string_view& bytes) {
  const void* found = std::memchr(bytes.data(), '\n', bytes.size());
  std::size_t end = found ? static_cast<const char*>(found) - bytes.data() : bytes.size();
  for (std::size_t i = 0; i < end && !longer_; ++i) takeByte(bytes[i]);
  if (!found) return false;
  endLine(true);
  bytes.remove_prefix(end + 1);
  return true;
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
  if (!longer_ && notable(start_, byLf)) note(start_, lines_);
  start_.clear();
  longer_ = false;
}

bool FileBytesSurvey::notable(std::string_view line, bool byLf) const {
  bool crLf = line.ends_with('\r');
  if (crLf) line.remove_suffix(1);
  if (afterCtrlZ_) return line == "***";
  return line == "%" || (line == "***" && byLf && !crLf);
}

void FileBytesSurvey::note(std::string_view line, std::uint64_t number) {
  if (afterCtrlZ_) {
    ++separatorsAfterCtrlZ_;
  } else if (line.starts_with('%')) {
    percentLines_.add(number);
  } else {
    lfSeparators_.add(number);
  }
}

void FileBytesSurvey::append(const FileBytesSurvey& part) {
  lfSeparators_.append(part.lfSeparators_, lines_);
  percentLines_.append(part.percentLines_, lines_);
  lines_ += part.lines_;
  afterCtrlZ_ = part.afterCtrlZ_;
  start_ = part.start_;
  longer_ = part.longer_;
  textAfterCtrlZ_ = part.textAfterCtrlZ_;
  separatorsAfterCtrlZ_ = part.separatorsAfterCtrlZ_;
}

void FileBytesSurvey::finish() {
  if (!start_.empty() || longer_) endLine(false);
}

std::size_t SurveyedSource::read(char* buffer, std::size_t size) {
  std::size_t count = source_->read(buffer, size);
  survey_.add({buffer, count});
  return count;
}

std::optional<std::size_t> SurveyedSource::view(const char*& bytes) {
  std::optional<std::size_t> count = source_->view(bytes);
  if (count) survey_.add({bytes, *count});
  return count;
}

void SurveyedSource::readToEnd() {
  const char* bytes = nullptr;
  std::optional<std::size_t> viewed;
  do {
    viewed = view(bytes);
  } while (viewed && *viewed != 0);
  if (!viewed) {
    std::vector<char> buffer(std::size_t{1} << 16);
    while (read(buffer.data(), buffer.size()) != 0) {
    }
  }
  source_->finish();
  survey_.finish();
}

}  // namespace gagwit
