#include "jokes/joke_import.h"

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include "base/run_failure.h"
#include "jokes/collection_survey.h"
#include "text/foreign_lines.h"
#include "text/text_lines.h"

namespace gagwit {
namespace {

constexpr std::string_view kSeparatorLine = "***\r\n";
constexpr std::size_t kWriteSize = std::size_t{256} << 10;
constexpr std::size_t kReadSize = std::size_t{256} << 10;

// `line` with its letters turned 13 places on, as fortune's rotated files hold them.
void rotate13(std::string& line) {
  for (char& c : line) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>('a' + (c - 'a' + 13) % 26);
    if (c >= 'A' && c <= 'Z') c = static_cast<char>('A' + (c - 'A' + 13) % 26);
  }
}

// Whether a Ctrl-Z ends a text parted by `kind` (nothing: no line has parted it yet): it ends a
// file of DOS and a collection of gagwit's, and is a control byte of a fortune file's line.
bool ctrlZEnds(std::optional<EntryKind> kind) {
  return !kind || *kind == EntryKind::kStars || *kind == EntryKind::kWhole;
}

// The kind of a text read in pieces, as far as its first line of exactly % or *** tells it.
class FirstSeparator {
 public:
  explicit FirstSeparator(std::optional<EntryKind> given) : kind_(given) {}

  void add(std::string_view piece) {
    for (std::size_t at = 0; at < piece.size() && !kind_; ++at) {
      char byte = piece[at];
      if (byte != '\r' && byte != '\n') {
        if (line_.size() <= 3 + kMark.size()) line_ += byte;
        continue;
      }
      std::string_view line = line_;
      if (first_ && line.starts_with(kMark)) line.remove_prefix(kMark.size());
      if (line == "%") kind_ = EntryKind::kPercent;
      if (line == "***") kind_ = EntryKind::kStars;
      line_.clear();
      first_ = false;
    }
  }
  std::optional<EntryKind> kind() const { return kind_; }

 private:
  static constexpr std::string_view kMark = "\xef\xbb\xbf";
  std::optional<EntryKind> kind_;
  std::string line_;
  bool first_ = true;
};

// Finds the character set of the text of `source`, parted by `split`, for `summary`: UTF-8 where
// it is UTF-8 with characters above ASCII, else the set its bytes above ASCII tell, over the
// whole text; and whether it is ASCII only. The text ends at a Ctrl-Z where ForeignLineReader
// is told that it does.
// Hands `take` each part of the text of `source`, parted by `split`, up to the Ctrl-Z that ends
// it, if any, until `take` returns false.
template <class Take>
void readText(ByteSource& source, std::optional<EntryKind> split, Take take) {
  std::vector<char> buffer(kReadSize);
  FirstSeparator separator(split);
  for (std::size_t got; (got = source.read(buffer.data(), buffer.size())) > 0;) {
    std::string_view piece(buffer.data(), got);
    for (std::size_t end; !piece.empty(); piece.remove_prefix(end + 1)) {
      end = piece.find(kCtrlZ);
      std::string_view part = piece.substr(0, end);
      separator.add(part);
      if (!take(part)) return;
      if (end == std::string_view::npos) break;
      if (ctrlZEnds(separator.kind())) return;
    }
  }
}

void findCharacterSet(ByteSource& source, std::optional<EntryKind> split, TextSummary& summary,
                      const std::string& name) {
  Utf8Reader reader;
  readText(source, split, [&](std::string_view part) {
    reader.add(part);
    return !reader.refuted();
  });
  // A byte-order mark is a character above ASCII: the text is UTF-8.
  Utf8Reading reading = reader.reading();
  summary.ascii = reading == Utf8Reading::kAscii;
  if (reading != Utf8Reading::kNotUtf8) {
    summary.set = summary.ascii ? CharacterSet::kCp437 : CharacterSet::kUtf8;
    return;
  }
  // Not UTF-8: the set of one byte a character that the whole text's bytes tell.
  if (!source.seek(0)) throw RunFailure{RunFailure::Kind::kReadFailed, name, ESPIPE};
  readText(source, split, [&](std::string_view part) {
    summary.evidence.add(part);
    return true;
  });
  summary.evidence.finish();
  summary.set = summary.evidence.verdict();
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
    findCharacterSet(source, options_.split, summary, name);
    if (!source.seek(0)) throw RunFailure{RunFailure::Kind::kReadFailed, name, ESPIPE};
  }
  ForeignLineReader reader(source);
  EntrySplitter splitter(options_.split, *this);
  LineWork work;
  for (std::string_view read;
       reader.ctrlZEnds(ctrlZEnds(splitter.kindSoFar())), reader.nextLine(read);) {
    // A fortune file whose first joke holds a line *** is taken for a collection of gagwit's.
    bool foundStars = !options_.split && splitter.kindSoFar() == EntryKind::kStars;
    if (foundStars && read == "%") ++summary.percentLines;
    if (std::size_t column = mend(read, reader, splitter, summary, work)) {
      return StrictRefusal{reader.lineNumber(), column};
    }
    splitter.addLine(read, reader.lineNumber(), reader.lineCut());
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

// Makes `read`, the line `reader` read last, a line of the collection: rotated, in CP437, cleaned
// and its codes broken, in `work` where it changes. Returns the column of the character --strict
// refuses to change, or 0.
std::size_t JokeImport::mend(std::string_view& read, const ForeignLineReader& reader,
                             const EntrySplitter& splitter, TextSummary& summary, LineWork& work) {
  std::string& line = work.line;
  if (options_.rot13) {
    work.rotated.assign(read);
    rotate13(work.rotated);
    read = work.rotated;
  }
  // Most lines are plain ASCII, which needs neither conversion nor cleaning.
  bool high = reader.lineHasHighBytes();
  bool codes = reader.lineMayHoldCodes();
  if (high && summary.set != CharacterSet::kCp437) {
    std::uint64_t symbols = changes_.count(CharacterChange::kSymbol);
    std::size_t column = convertToCp437(read, summary.set, line, changes_);
    if (column != 0 && options_.strict) return column;
    // Only a symbol's likeness makes a code (a fullwidth @ is an @), and a character dropped at
    // the start may leave a line that starts with one; the other bytes of codes were seen.
    codes = codes || changes_.count(CharacterChange::kSymbol) != symbols || startsWithCommand(line);
    read = line;
  }
  if (reader.lineHasControlBytes()) {
    if (read.data() != line.data()) line.assign(read);
    // Dropped control bytes may leave a line that starts with a code.
    if (cleanLine(line, cleanup_, options_.keepControlCodes))
      codes = codes || mayHoldActingCode(line);
    read = line;
  }
  if (high && summary.set == CharacterSet::kCp437 && looksLikeWindowsQuotes(read)) {
    ++summary.windowsQuoteLines;
  }
  if (codes && options_.defuseCodes != 0 && !splitter.parts(read)) {
    if (read.data() != line.data()) line.assign(read);
    defuse(line);
    read = line;
  }
  return 0;
}

// Breaks the codes of BBS software in `line`, noting them.
void JokeImport::defuse(std::string& line) {
  // A broken @ code leaves its closing "@", which may open a code with the text after it: the
  // line is looked at again until it holds none.
  for (std::vector<ActingCode> found;
       !(found = actingCodesIn(line, options_.defuseCodes)).empty();) {
    for (const ActingCode& code : found) {
      std::string text = line.substr(code.start, code.size);
      if (brokenExamples_.size() < 3 && std::find(brokenExamples_.begin(), brokenExamples_.end(),
                                                  text) == brokenExamples_.end()) {
        brokenExamples_.push_back(std::move(text));
      }
    }
    codesBroken_ += found.size();
    defuseActingCodes(line, found);
  }
}

std::optional<LeftOut> JokeImport::reasonToLeaveOut(const JokeEntry& entry) {
  if (entry.blank) return LeftOut::kEmpty;
  if (entry.longLine) return LeftOut::kLongLine;
  if (entry.tooLarge) return LeftOut::kTooLarge;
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
  return !fingerprints_.insert(jokeFingerprint(entry.lines, entry.lineCount));
}

void JokeImport::writeJoke(const JokeEntry& entry) {
  if (written_ == 0 && !continues_) write(kSeparatorLine);
  write(entry.lines);
  write(kSeparatorLine);
  ++written_;
  if (entry.lineCount > kTallestJoke) ++tallForScreen_;
  if (entry.widest > kWidestLine) ++wideForScreen_;
  nearSeparators_ += entry.nearSeparators;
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
