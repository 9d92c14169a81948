#include "import/import_report.h"

#include <cstdio>
#include <vector>

#include "console/words.h"
#include "jokes/collection_survey.h"
#include "text/shown_bytes.h"
#include "text/text_lines.h"

namespace gagwit {
namespace {

// "a, b and c"
std::string listed(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
    text += items[i];
  }
  return text;
}

std::string kindText(EntryKind kind, std::uint64_t entries) {
  std::string counted = plural(entries, "entry", "entries");
  switch (kind) {
    case EntryKind::kPercent:
      return counted + " between lines of %";
    case EntryKind::kStars:
      return counted + " between lines of ***";
    case EntryKind::kBlank:
      return counted + " between blank lines";
    case EntryKind::kWhole:
      return counted + " (no line of % or ***: the text is one joke)";
  }
  return counted;
}

// The signs of the sets of one byte a character that `evidence` found, where `windows` was taken:
// "41 curly quotes and dashes, no box drawing".
std::string signsText(const EightBitEvidence& evidence, bool windows) {
  std::vector<std::string> parts;
  auto add = [&](std::uint64_t count, const char* one, const char* many, const char* none) {
    if (count > 0) parts.push_back(plural(count, one, many));
    if (count == 0 && none != nullptr) parts.emplace_back(none);
  };
  add(evidence.quotesAndDashes(), "curly quote or dash", "curly quotes and dashes",
      windows ? nullptr : "no curly quotes");
  add(evidence.windowsLetters(), "accented letter inside a word", "accented letters inside words",
      nullptr);
  add(evidence.boxDrawing(), "box-drawing character", "box-drawing characters",
      windows ? "no box drawing" : nullptr);
  add(evidence.dosLetters(), "DOS accented letter", "DOS accented letters", nullptr);
  return listed(parts);
}

// The character set a text was read in, and, where it was found, why.
std::string setText(const TextSummary& summary, bool found) {
  if (summary.ascii) return "ASCII";
  static const char* const kNames[] = {"UTF-8", "Windows-1252", "Latin-1", "CP437"};
  std::string name = kNames[static_cast<std::size_t>(summary.set)];
  if (!found) return name;
  if (summary.set == CharacterSet::kUtf8) return name + " (as found)";
  const EightBitEvidence& evidence = summary.evidence;
  if (summary.set != CharacterSet::kCp437)
    return "read as " + name + ": " + signsText(evidence, true);
  if (evidence.weak()) {
    return "read as CP437, kept as it is: not UTF-8, and too few signs to tell it from "
           "Windows-1252 (" +
           signsText(evidence, false) + "); --from= decides";
  }
  return "read as CP437, kept as it is: " + signsText(evidence, false);
}

// How each kind of change is named, one and many.
struct ChangeWords {
  CharacterChange change;
  const char* one;
  const char* many;
};
constexpr ChangeWords kChangeWords[] = {
    {CharacterChange::kQuote, "curly quote", "curly quotes"},
    {CharacterChange::kDash, "dash", "dashes"},
    {CharacterChange::kEllipsis, "ellipsis", "ellipses"},
    {CharacterChange::kLetter, "letter with an accent CP437 lacks",
     "letters with accents CP437 lacks"},
    {CharacterChange::kSpace, "space of another width", "spaces of other widths"},
    {CharacterChange::kInvisible, "invisible character dropped", "invisible characters dropped"},
    {CharacterChange::kSymbol, "other symbol", "other symbols"},
    {CharacterChange::kUnlike, "character with no likeness, written as ?",
     "characters with no likeness, written as ?"},
    {CharacterChange::kControl, "control character dropped", "control characters dropped"},
    {CharacterChange::kMalformed, "byte that is not UTF-8, written as ?",
     "bytes that are not UTF-8, written as ?"},
};

std::string examplesOf(const ChangeTally& tally, CharacterChange change) {
  std::vector<std::string> names;
  for (char32_t character : tally.examples(change)) {
    if (change == CharacterChange::kMalformed) {
      char text[8];
      std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(character));
      names.emplace_back(text);
    } else {
      names.push_back(characterName(character));
    }
  }
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  if (tally.count(change) > names.size()) text += ", ...";
  return text;
}

}  // namespace

std::string characterName(char32_t character) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(character));
  return text;
}

void ImportReport::leftOut(const JokeEntry& entry, LeftOut reason) {
  if (out_ == nullptr) return;
  std::string why;
  switch (reason) {
    case LeftOut::kEmpty:
      why = "empty";
      break;
    case LeftOut::kCopy:
      why = "a copy of an earlier joke";
      break;
    case LeftOut::kTall:
      why = plural(entry.lineCount, "line", "lines") + ", more than " +
            std::to_string(options_.maxLines);
      break;
    case LeftOut::kWide:
      why = "a line " + std::to_string(entry.widest) + " columns wide, more than " +
            std::to_string(options_.maxWidth);
      break;
    case LeftOut::kLongLine:
      why = "a line longer than the " + std::to_string(kLongestLine) + " bytes a run reads";
      break;
    case LeftOut::kTooLarge:
      why = "more than " + std::to_string(kLargestEntry >> 20) +
            " MiB of text, far more than a joke (is it parted as you meant? see --split)";
      break;
  }
  *out_ << shownBytes(text_) << ", entry " << entry.number << " (line " << entry.firstLine
        << "): left out, " << why << "\n";
}

void ImportReport::textRead(const TextSummary& summary) {
  if (out_ == nullptr) return;
  *out_ << shownBytes(text_) << ": " << kindText(summary.kind, summary.entries) << ", "
        << setText(summary, !options_.from) << "\n";
  if (summary.startedWithMark) *out_ << "  a byte-order mark at its start, left out\n";
  if (summary.linesBefore > 0 || summary.linesAfter > 0) {
    *out_ << "  " << plural(summary.linesBefore, "line", "lines")
          << " of text before the first *** line and " << summary.linesAfter
          << " after the last, which gagwit never shows, left out\n";
  }
  if (summary.ctrlZLine > 0) {
    *out_ << "  a Ctrl-Z on line " << summary.ctrlZLine
          << " ends the text, as gagwit reads it; what follows was not read\n";
  }
  if (summary.windowsQuoteLines > 0) {
    *out_ << "  " << plural(summary.windowsQuoteLines, "line holds", "lines hold")
          << " bytes that look like Windows-1252 curly quotes, which CP437 shows as letters; "
             "if the text was saved on Windows, import it with --from=windows-1252\n";
  }
}

void ImportReport::collectionRead(const std::string& name, const JokeImport& import) {
  if (out_ == nullptr) return;
  *out_ << shownBytes(name) << ": a collection of " << plural(import.kept(), "joke", "jokes")
        << ", kept as it is\n";
  if (import.keptLinesDropped() > 0) {
    *out_ << "  " << plural(import.keptLinesDropped(), "line", "lines")
          << " after its last *** line, which gagwit never shows, left out\n";
  }
}

void ImportReport::finished(const JokeImport& import, const std::string& output) {
  if (out_ == nullptr) return;
  if (import.addsToCollection()) {
    *out_ << "Added " << plural(import.written(), "joke", "jokes") << " to " << output
          << ", which held " << import.kept() << ": it holds " << import.kept() + import.written()
          << " now.\n";
  } else {
    *out_ << "Wrote " << plural(import.written(), "joke", "jokes") << " to " << output << ".\n";
  }
  std::string tall = "taller than " + plural(options_.maxLines, "line", "lines");
  std::string wide = "with a line wider than " + plural(options_.maxWidth, "column", "columns");
  const std::string reasonWords[][2] = {{"empty", "empty"},
                                        {"copy of an earlier joke", "copies of earlier jokes"},
                                        {tall, tall},
                                        {wide, wide},
                                        {"with a line too long", "with lines too long"},
                                        {"larger than a joke", "larger than a joke"}};
  std::vector<std::string> reasons;
  std::uint64_t left = 0;
  for (std::size_t i = 0; i < kLeftOutReasons; ++i) {
    std::uint64_t count = import.leftOutFor(static_cast<LeftOut>(i));
    if (count > 0) reasons.push_back(plural(count, reasonWords[i][0], reasonWords[i][1]));
    left += count;
  }
  if (left > 0) {
    *out_ << "Left out " << plural(left, "entry", "entries") << ": " << listed(reasons) << ".\n";
  }
  const ChangeTally& changes = import.changes();
  if (changes.total() > 0) {
    std::vector<std::string> kinds;
    for (const ChangeWords& words : kChangeWords) {
      std::uint64_t count = changes.count(words.change);
      if (count == 0) continue;
      kinds.push_back(plural(count, words.one, words.many) + " (" +
                      examplesOf(changes, words.change) + ")");
    }
    *out_ << "Changed " << plural(changes.total(), "character", "characters")
          << " that CP437 lacks: " << listed(kinds) << ".\n";
  }
  const LineCleanup& cleanup = import.cleanup();
  std::vector<std::string> lines;
  if (cleanup.overstrikes > 0) {
    lines.push_back(plural(cleanup.overstrikes, "character struck over with a backspace",
                           "characters struck over with backspaces") +
                    " made one");
  }
  if (cleanup.controls > 0) {
    lines.push_back(plural(cleanup.controls, "control byte", "control bytes") + " dropped");
  }
  if (cleanup.ctrlACodes > 0) {
    lines.push_back(plural(cleanup.ctrlACodes, "Ctrl-A code", "Ctrl-A codes") + " dropped");
  }
  if (cleanup.wwivCodes > 0) {
    lines.push_back(plural(cleanup.wwivCodes, "Ctrl-C or Ctrl-O code", "Ctrl-C and Ctrl-O codes") +
                    " dropped");
  }
  if (import.starLinesParted() > 0) {
    lines.push_back(
        plural(import.starLinesParted(), "line of *** inside a joke", "lines of *** inside jokes") +
        " written as * * *");
  }
  if (import.codesBroken() > 0) {
    std::string examples;
    for (const std::string& code : import.brokenExamples()) {
      examples += (examples.empty() ? "" : ", ") + shownBytes(code);
    }
    if (import.codesBroken() > import.brokenExamples().size()) examples += ", ...";
    lines.push_back(plural(import.codesBroken(), "code that BBS software acts on",
                           "codes that BBS software acts on") +
                    " broken with a space, so that callers see " +
                    (import.codesBroken() == 1 ? "it" : "them") + " as text (" + examples + ")");
  }
  if (!lines.empty()) *out_ << "Changed lines: " << listed(lines) << ".\n";
  if (import.nearSeparators() > 0) {
    bool one = import.nearSeparators() == 1;
    *out_ << plural(import.nearSeparators(), "line looks", "lines look")
          << (one ? " like a separator but is not exactly ***, and shows as a joke line.\n"
                  : " like separators but are not exactly ***, and show as joke lines.\n");
  }
  *out_ << "One screen of the bulletin shows a joke of up to " << kTallestJoke << " lines of "
        << kWidestLine << " columns";
  std::vector<std::string> unfit;
  if (import.tallForScreen() > 0) {
    unfit.push_back(
        plural(import.tallForScreen(), "joke written is taller", "jokes written are taller") +
        " (--max-lines " + std::to_string(kTallestJoke) + " leaves such jokes out)");
  }
  if (import.wideForScreen() > 0) {
    unfit.push_back(
        plural(import.wideForScreen(), "joke written is wider", "jokes written are wider") +
        " (--max-width " + std::to_string(kWidestLine) + " leaves such jokes out)");
  }
  *out_ << (unfit.empty() ? std::string(".\n") : "; " + listed(unfit) + ".\n");
}

}  // namespace gagwit
