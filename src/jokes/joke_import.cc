#include "jokes/joke_import.h"

#include <cerrno>
#include <tuple>
#include <utility>

#include "base/run_failure.h"
#include "jokes/collection_survey.h"
#include "text/foreign_lines.h"
#include "text/text_lines.h"

namespace gagwit {
namespace {

constexpr std::string_view kSeparatorLine = "***\r\n";
constexpr std::size_t kWriteSize = std::size_t{256} << 10;

// `line` with its letters turned 13 places on, as fortune's rotated files hold them.
void rotate13(std::string& line) {
  for (char& c : line) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>('a' + (c - 'a' + 13) % 26);
    if (c >= 'A' && c <= 'Z') c = static_cast<char>('A' + (c - 'A' + 13) % 26);
  }
}

// The character set of the text of `source`: UTF-8 where it is UTF-8 with characters above
// ASCII (or with a byte-order mark), else CP437; and whether it is ASCII only.
std::pair<CharacterSet, bool> characterSetOf(ByteSource& source) {
  ForeignLineReader reader(source);
  Utf8Reading reading = Utf8Reading::kAscii;
  std::string_view line;
  while (reading != Utf8Reading::kNotUtf8 && reader.nextLine(line)) {
    reading = readAsUtf8(line, reading);
  }
  bool utf8 =
      reading == Utf8Reading::kUtf8 || (reading == Utf8Reading::kAscii && reader.startedWithMark());
  return {utf8 ? CharacterSet::kUtf8 : CharacterSet::kCp437,
          reading == Utf8Reading::kAscii && !utf8};
}

}  // namespace

JokeImport::JokeImport(const ImportOptions& options, ByteSink& out, ImportListener& listener)
    : options_(options), out_(out), listener_(listener) {}

std::optional<StrictRefusal> JokeImport::addText(const std::string& name, ByteSource& source,
                                                 TextSummary& summary) {
  summary = TextSummary{};
  if (options_.from) {
    summary.set = *options_.from;
  } else {
    std::tie(summary.set, summary.ascii) = characterSetOf(source);
    if (!source.seek(0)) throw RunFailure{RunFailure::Kind::kReadFailed, name, ESPIPE};
  }
  ForeignLineReader reader(source);
  EntrySplitter splitter(options_.split, *this);
  std::string rotated;
  std::string line;
  std::string_view read;
  while (reader.nextLine(read)) {
    if (options_.rot13) {
      rotated.assign(read);
      rotate13(rotated);
      read = rotated;
    }
    if (std::size_t column = convertToCp437(read, summary.set, line, changes_);
        column != 0 && options_.strict) {
      return StrictRefusal{reader.lineNumber(), column};
    }
    cleanLine(line, cleanup_, options_.keepCtrlACodes);
    if (summary.set == CharacterSet::kCp437 && looksLikeWindowsQuotes(line)) {
      ++summary.windowsQuoteLines;
    }
    splitter.addLine(line, reader.lineNumber(), reader.lineCut());
  }
  splitter.finish();
  summary.kind = splitter.kind();
  summary.entries = splitter.entries();
  summary.linesBefore = splitter.linesBefore();
  summary.linesAfter = splitter.linesAfter();
  summary.startedWithMark = reader.startedWithMark();
  summary.ctrlZLine = reader.ctrlZLine();
  starLinesParted_ += splitter.starLinesParted();
  return std::nullopt;
}

std::optional<LeftOut> JokeImport::reasonToLeaveOut(const JokeEntry& entry) {
  if (entry.blank) return LeftOut::kEmpty;
  if (entry.longLine) return LeftOut::kLongLine;
  if (options_.maxLines != 0 && entry.lineCount > options_.maxLines) return LeftOut::kTall;
  if (options_.maxWidth != 0 && entry.widest > options_.maxWidth) return LeftOut::kWide;
  if (options_.unique && isCopy(entry)) return LeftOut::kCopy;
  return std::nullopt;
}

void JokeImport::takeEntry(JokeEntry& entry) {
  if (std::optional<LeftOut> reason = reasonToLeaveOut(entry)) {
    ++leftOut_[static_cast<std::size_t>(*reason)];
    listener_.leftOut(entry, *reason);
    return;
  }
  writeJoke(entry);
}

// Whether a joke of the lines of `entry` was written before; keeps its fingerprint if not.
bool JokeImport::isCopy(const JokeEntry& entry) {
  if ((fingerprintCount_ + 1) * 2 > fingerprints_.size()) {
    std::vector<std::uint64_t> earlier(std::max<std::size_t>(1024, fingerprints_.size() * 2));
    earlier.swap(fingerprints_);
    fingerprintCount_ = 0;
    for (std::uint64_t fingerprint : earlier) {
      if (fingerprint == 0) continue;
      std::size_t slot = fingerprint & (fingerprints_.size() - 1);
      while (fingerprints_[slot] != 0) slot = (slot + 1) & (fingerprints_.size() - 1);
      fingerprints_[slot] = fingerprint;
      ++fingerprintCount_;
    }
  }
  std::uint64_t fingerprint = jokeFingerprint(entry.lines, entry.lineCount) | 1;
  std::size_t slot = fingerprint & (fingerprints_.size() - 1);
  for (; fingerprints_[slot] != 0; slot = (slot + 1) & (fingerprints_.size() - 1)) {
    if (fingerprints_[slot] == fingerprint) return true;
  }
  fingerprints_[slot] = fingerprint;
  ++fingerprintCount_;
  return false;
}

void JokeImport::writeJoke(const JokeEntry& entry) {
  if (written_ == 0) write(kSeparatorLine);
  write(entry.lines);
  write(kSeparatorLine);
  ++written_;
  if (entry.lineCount > CollectionSurvey::kTallestJoke) ++tallForScreen_;
  if (entry.widest > CollectionSurvey::kWidestLine) ++wideForScreen_;
  std::string_view lines = entry.lines;
  for (std::size_t start = 0; start < lines.size();) {
    std::size_t end = lines.find(kLineEnd, start);
    if (looksLikeSeparator(lines.substr(start, end - start))) ++nearSeparators_;
    start = end + kLineEnd.size();
  }
}

void JokeImport::write(std::string_view bytes) {
  pending_.append(bytes);
  if (pending_.size() >= kWriteSize) flush();
}

void JokeImport::flush() {
  if (!pending_.empty()) out_.write(pending_);
  pending_.clear();
}

std::uint64_t JokeImport::finish() {
  flush();
  return written_;
}

}  // namespace gagwit
