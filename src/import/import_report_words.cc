// The words of gagwit-import's report: how it names kinds of text, character sets, changes.

#include "import/import_report_words.h"

#include <cstdio>
#include <vector>

#include "console/words.h"
#include "import/import_report.h"
#include "text/shown_bytes.h"

namespace gagwit {
namespace {

// The signs of the sets of one byte a character that `evidence` found, where `windows` was taken:
// "41 curly quotes and dashes, no box drawing".
std::string signsText(const EightBitEvidence& evidence, bool windows) {
  // Names the signs that were seen and, for the set not taken, the sign that was missing: a text
  // read as Windows-1252 may say "no box drawing", and one read as CP437 "no curly quotes". With
  // 41 quotes and dashes and no other sign, the Windows wording is "41 curly quotes and dashes and
  // no box drawing".
  std::vector<std::string> parts;
  // A count of zero adds words only where `none` is given; a null `none` passes over it in
  // silence.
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

// How each kind of change is named, one and many.
struct ChangeWords {
  CharacterChange change;
  const char* one;
  const char* many;
};
// The order of the rows is the order in the report. A kind of change without a row would still
// count in the total but would never be named.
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

// Writes the examples the tally kept for one kind of change, parted by commas.
std::string examplesOf(const ChangeTally& tally, CharacterChange change) {
  std::vector<std::string> names;
  for (char32_t character : tally.examples(change)) {
    // An example of this kind is a byte and not a character, so it is written as a byte, such as
    // 0xE9, rather than as a code point.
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
  // The dots mean that more characters were changed than are named here: a count of 6 with one
  // example gives "U+201C, ...".
  if (tally.count(change) > names.size()) text += ", ...";
  return text;
}

}  // namespace

std::string setName(const TextSummary& summary) {
  // The names are indexed by the value of CharacterSet and must follow its order. A text of ASCII
  // alone is called that whatever set it was read in.
  static const char* const kNames[] = {"UTF-8", "Windows-1252", "Latin-1", "CP437"};
  return summary.ascii ? "ASCII" : kNames[static_cast<std::size_t>(summary.set)];
}

std::string listed(const std::vector<std::string>& items) {
  std::string text;
  // One item stands alone, two become "a and b" and three "a, b and c"; no items give an empty
  // text.
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
    text += items[i];
  }
  return text;
}

// ImportReport also counts texts under these words, so two kinds with the same words would be
// counted as one.
std::string kindWords(EntryKind kind) {
  switch (kind) {
    case EntryKind::kPercent:
      return "between lines of %";
    case EntryKind::kStars:
      return "between lines of ***";
    case EntryKind::kBlank:
      return "between blank lines";
    case EntryKind::kWhole:
      return "(no line of % or ***: the text is one joke)";
  }
  // Reached only by a value that is none of the enumerators. With no default in the switch, a
  // compiler can warn when a new kind has no words.
  return "";
}

std::string kindText(EntryKind kind, std::uint64_t entries) {
  return plural(entries, "entry", "entries") + " " + kindWords(kind);
}

// Goes from the plainest case to the one that needs most words. A set that was asked for, or plain
// ASCII, is only named, since there was no choice to explain.
std::string setText(const TextSummary& summary, bool found) {
  std::string name = setName(summary);
  if (summary.ascii || !found) return name;
  if (summary.set == CharacterSet::kUtf8) return name + " (as found)";
  const EightBitEvidence& evidence = summary.evidence;
  // Whatever is neither UTF-8 nor CP437 is worded with the signs for Windows-1252.
  if (summary.set != CharacterSet::kCp437)
    return "read as " + name + ": " + signsText(evidence, true);
  // Weak evidence is still read as CP437, but the report says that the choice is uncertain and
  // points to --from, which settles it.
  if (evidence.weak()) {
    return "read as CP437, kept as it is: not UTF-8, and too few signs to tell it from "
           "Windows-1252 (" +
           signsText(evidence, false) + "); --from= decides";
  }
  return "read as CP437, kept as it is: " + signsText(evidence, false);
}

// The total in front covers every kind of change, while the list after it has only the kinds that
// occurred, each with its examples.
std::string changedCharacters(const ChangeTally& changes) {
  if (changes.total() == 0) return "";
  std::vector<std::string> kinds;
  for (const ChangeWords& words : kChangeWords) {
    std::uint64_t count = changes.count(words.change);
    if (count == 0) continue;
    kinds.push_back(plural(count, words.one, words.many) + " (" +
                    examplesOf(changes, words.change) + ")");
  }
  return "Changed " + plural(changes.total(), "character", "characters") +
         " that CP437 lacks: " + listed(kinds) + ".";
}

// Each change is added only where its count is above zero, so an empty result means that there is
// nothing to tell, and the report then leaves out the whole line.
std::vector<std::string> changedLines(const JokeImport& import) {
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
    // The codes are bytes taken from the jokes, so they go through shownBytes before they reach
    // the report.
    for (const std::string& code : import.brokenExamples()) {
      examples += (examples.empty() ? "" : ", ") + shownBytes(code);
    }
    // As with characters, the dots show that more codes were broken than there are examples.
    if (import.codesBroken() > import.brokenExamples().size()) examples += ", ...";
    lines.push_back(plural(import.codesBroken(), "code that BBS software acts on",
                           "codes that BBS software acts on") +
                    " broken with a space, so that callers see " +
                    (import.codesBroken() == 1 ? "it" : "them") + " as text (" + examples + ")");
  }
  return lines;
}

std::string characterName(char32_t character) {
  char text[16];
  // Pads to four hex digits and uses more where needed: 0xE9 gives U+00E9 and 0x1F600 gives
  // U+1F600. Even eight digits, with the prefix and the closing null, take 11 of the 16 bytes.
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(character));
  return text;
}

}  // namespace gagwit
