/*
 * Cuts a text into entries line by line, handing each to the receiver once the separator after it
 * arrives. Each line is first tested as a separator, which may settle the kind, and otherwise
 * joins the one entry being built. Lines must come in order and finish last, since it deals with
 * the entry still held.
 */
#include "jokes/joke_entries.h"

#include <algorithm>

#include "jokes/collection_survey.h"
#include "text/text_lines.h"

namespace gagwit {
namespace {

constexpr std::string_view kPercentLine = "%";
constexpr std::string_view kStarLine = "***";
constexpr std::string_view kStarLineParted = "* * *";

bool isBlankLine(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

}  // namespace

EntrySplitter::EntrySplitter(std::optional<EntryKind> kind, EntryReceiver& receiver)
    : kind_(kind), receiver_(receiver) {}

// Whether `line` parts entries; the first such line of a text of no given kind sets its kind.
bool EntrySplitter::isSeparator(std::string_view line) {
  bool parting = parts(line);
  // Set once and kept: after a % line has decided, a later *** is text, and the other way round.
  if (parting && !kind_) kind_ = line == kPercentLine ? EntryKind::kPercent : EntryKind::kStars;
  return parting;
}

bool EntrySplitter::parts(std::string_view line) const {
  if (!kind_) return line == kPercentLine || line == kStarLine;
  switch (*kind_) {
    case EntryKind::kPercent:
      return line == kPercentLine;
    case EntryKind::kStars:
      return line == kStarLine;
    case EntryKind::kBlank:
      return isBlankLine(line);
    case EntryKind::kWhole:
      return false;
  }
  return false;
}

void EntrySplitter::addLine(std::string_view line, std::uint64_t number, bool tooLong) {
  if (!isSeparator(line)) {
    append(line, number, tooLong);
    return;
  }
  // The text held at the first *** is the header: its non-blank lines are counted, and the reset
  // below drops it.
  if (kind() == EntryKind::kStars && inHeader_) {
    linesBefore_ = entry_.textLines;
    inHeader_ = false;
  } else if (kind() != EntryKind::kBlank || started_) {
    endEntry();
  }
  entry_ = JokeEntry{};
  entry_.firstLine = number + 1;
  // After the first separator every entry counts, empty ones too, but blank lines part jokes
  // however many there are.
  started_ = kind() != EntryKind::kBlank;
}

void EntrySplitter::append(std::string_view line, std::uint64_t number, bool tooLong) {
  if (kind_ != EntryKind::kStars && line == kStarLine) {
    line = kStarLineParted;
    ++starLinesParted_;
  }
  if (entry_.lineCount == 0) entry_.firstLine = number;
  // Once set it stays set, so a short line after one that did not fit cannot leave a gap in the
  // kept text.
  entry_.tooLarge = entry_.tooLarge || entry_.lines.size() + line.size() > kLargestEntry;
  if (!entry_.tooLarge) {
    entry_.lines.append(line);
    entry_.lines.append(kLineEnd);
  }
  ++entry_.lineCount;
  entry_.widest = std::max(entry_.widest, screenColumns(line));
  entry_.longLine = entry_.longLine || tooLong || line.size() > kLongestLine;
  bool blank = isBlankLine(line);
  entry_.blank = entry_.blank && blank;
  entry_.textLines += blank ? 0 : 1;
  entry_.nearSeparators += looksLikeSeparator(line) ? 1 : 0;
  started_ = true;
}

void EntrySplitter::endEntry() {
  if (!started_) return;
  entry_.number = ++entries_;
  receiver_.takeEntry(entry_);
  started_ = false;
}

void EntrySplitter::finish() {
  // With stars only a closing *** makes an entry, so the text held here is trailer, or header if
  // no *** came. Other kinds hand over a last entry that has lines, so a final % adds no empty
  // one.
  if (kind() == EntryKind::kStars) {
    (inHeader_ ? linesBefore_ : linesAfter_) = entry_.textLines;
  } else if (entry_.lineCount > 0) {
    endEntry();
  }
  entry_ = JokeEntry{};
  started_ = false;
}

}  // namespace gagwit
