/*
 * Gathers what happens during an import and writes it as one report at the end. For each text,
 * startText comes first, since leftOut and textRead name the text it set; collectionRead adds the
 * words on a collection that is being added to. Up to then everything is kept as ready text and
 * counts, and finished or foundNothing writes it out. The totals of entries left out and
 * characters changed come from the JokeImport, while this class keeps the wording and a few
 * examples. With a null stream nothing is gathered or written.
 */
#include "import/import_report.h"

#include <vector>

#include "console/words.h"
#include "import/import_report_words.h"
#include "jokes/collection_survey.h"
#include "text/shown_bytes.h"
#include "text/text_lines.h"

namespace gagwit {

// Words one entry twice: as a full line for --verbose, and as a short place for the examples in
// the summary. The limits quoted are those of the options the report was made with.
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
      // Shifting right by 20 divides the byte count by 1048576, which gives whole MiB, rounded
      // down.
      why = "more than " + std::to_string(kLargestEntry >> 20) +
            " MiB of text, far more than a joke (is it parted as you meant? see --split)";
      break;
  }
  std::string place = shownBytes(text_) + ", entry " + std::to_string(entry.number);
  leftOutLines_ +=
      place + " (line " + std::to_string(entry.firstLine) + "): left out, " + why + "\n";
  // The reason serves as an index, so the values of LeftOut must run from 0 and stay below
  // kLeftOutReasons.
  std::vector<std::string>& examples = leftOutExamples_[static_cast<std::size_t>(reason)];
  // Only the first kExamples places are kept; the full count is asked of the JokeImport when the
  // report is written.
  if (examples.size() < kExamples) examples.push_back(place);
}

// Builds one block for the text, a heading line and then indented notes, and adds the text to the
// totals. Both forms are kept because the number of texts, which decides between the full list and
// the sum, is known only at the end.
void ImportReport::textRead(const TextSummary& summary) {
  if (out_ == nullptr) return;
  std::string notes;
  if (summary.startedWithMark) notes += "  a byte-order mark at its start, left out\n";
  // One count above zero is enough to print both, so a text with nothing before its first *** line
  // still reads "0 lines of text before".
  if (summary.linesBefore > 0 || summary.linesAfter > 0) {
    notes += "  " + plural(summary.linesBefore, "line", "lines") +
             " of text before the first *** line and " + std::to_string(summary.linesAfter) +
             " after the last, which gagwit never shows, left out\n";
  }
  if (summary.ctrlZLine > 0) {
    notes += "  a Ctrl-Z on line " + std::to_string(summary.ctrlZLine) +
             " ends the text, as gagwit reads it; what follows was not read\n";
  }
  if (summary.percentLines > 0) {
    notes += "  its first line that parts jokes is ***, but " +
             plural(summary.percentLines, "line of % follows", "lines of % follow") +
             ": if it is a fortune file, import it with --split=percent\n";
  }
  if (summary.windowsQuoteLines > 0) {
    notes += "  " + plural(summary.windowsQuoteLines, "line holds", "lines hold") +
             " bytes that look like Windows-1252 curly quotes, which CP437 shows as letters; "
             "if the text was saved on Windows, import it with --from=windows-1252\n";
  }
  // Without --from the set was chosen by looking at the text, so setText also gives the reason for
  // the choice.
  bool found = !options_.from;
  std::string block = shownBytes(text_) + ": " + kindText(summary.kind, summary.entries) + ", " +
                      setText(summary, found) + "\n" + notes;
  texts_ += block;
  ++textCount_;
  entries_ += summary.entries;
  // The words themselves are the keys, so texts of one kind add up, and the summary lists the
  // kinds in the order of their words.
  ++kinds_[kindWords(summary.kind)];
  ++sets_[setName(summary)];
  // A text read in a set of one byte a character, or with notes, is told of however many
  // texts there are.
  bool eightBit = found && !summary.ascii && summary.set != CharacterSet::kUtf8;
  if (!notes.empty() || eightBit) {
    // The count goes up for every notable text, but only the first three blocks are kept. With
    // five such texts, reportTexts shows three and says that 2 more are worth a look.
    if (++notable_ <= kExamples) notableTexts_ += block;
  }
}

// The text is made now but printed by finished or foundNothing, so the number of jokes kept must
// be final when this is called.
void ImportReport::collectionRead(const std::string& name, const JokeImport& import) {
  if (out_ == nullptr) return;
  collection_ = shownBytes(name) + ": a collection of " + plural(import.kept(), "joke", "jokes") +
                ", kept as it is\n";
  if (import.keptLinesDropped() > 0) {
    collection_ += "  " + plural(import.keptLinesDropped(), "line", "lines") +
                   " after its last *** line, which gagwit never shows, left out\n";
  }
}

// The texts read: each, where there are few or --verbose asks; else their sum and the few worth
// a look.
void ImportReport::reportTexts() {
  if (verbose_ || textCount_ <= kExamples) {
    *out_ << texts_;
    return;
  }
  // Past three texts, the kinds and sets become counted phrases such as "4 between lines of %",
  // which listed joins into one sentence.
  std::vector<std::string> kinds;
  for (const auto& [kind, count] : kinds_) kinds.push_back(std::to_string(count) + " " + kind);
  std::vector<std::string> sets;
  for (const auto& [set, count] : sets_) sets.push_back(std::to_string(count) + " " + set);
  *out_ << "Read " << plural(textCount_, "text", "texts") << ", "
        << plural(entries_, "entry", "entries") << ": " << listed(kinds) << "; " << listed(sets)
        << ".\n"
        << notableTexts_;
  // notable_ counts past kExamples, so the difference is the number of texts whose blocks were not
  // kept.
  if (notable_ > kExamples) {
    *out_ << "  and " << plural(notable_ - kExamples, "text", "texts")
          << " more to look at (--verbose tells of every text)\n";
  }
}

// The entries left out, by reason, with the first few of each.
void ImportReport::reportLeftOut(const JokeImport& import) {
  std::string tall = "taller than " + plural(options_.maxLines, "line", "lines");
  std::string wide = "with a line wider than " + plural(options_.maxWidth, "column", "columns");
  // The rows must stand in the order of LeftOut, since the loop below uses one index for the
  // reason, its words and its examples. The two limits read the same for one entry and for many,
  // as in "1 taller than 12 lines" and "3 taller than 12 lines".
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
    // A reason with no entries is skipped, which also hides the words for a limit that was never
    // asked for.
    if (count == 0) continue;
    std::string examples;
    for (const std::string& place : leftOutExamples_[i]) {
      examples += (examples.empty() ? "" : "; ") + place;
    }
    // With five entries and three places kept, the list ends in "; ..." to show that there are
    // more.
    if (count > leftOutExamples_[i].size()) examples += "; ...";
    reasons.push_back(plural(count, reasonWords[i][0], reasonWords[i][1]) + " (" + examples + ")");
    left += count;
  }
  if (verbose_) *out_ << leftOutLines_;
  if (left > 0) {
    *out_ << "Left out " << plural(left, "entry", "entries") << ": " << listed(reasons) << ".\n";
  }
}

// Tells nothing of entries left out or characters changed, and has no line on jokes written.
void ImportReport::foundNothing() {
  if (out_ == nullptr) return;
  *out_ << collection_;
  reportTexts();
}

// Expects an import that is over, since it reads the final counts. The result comes first, then
// the texts, the entries left out, the changes and last the fit on a screen. An import that added
// 10 jokes to a collection of 40 says that it holds 50 now.
void ImportReport::finished(const JokeImport& import, const std::string& output) {
  if (out_ == nullptr) return;
  if (import.addsToCollection()) {
    *out_ << "Added " << plural(import.written(), "joke", "jokes") << " to " << output
          << ", which held " << import.kept() << ": it holds " << import.kept() + import.written()
          << " now.\n";
  } else {
    *out_ << "Wrote " << plural(import.written(), "joke", "jokes") << " to " << output << ".\n";
  }
  *out_ << collection_;
  reportTexts();
  reportLeftOut(import);
  std::string characters = changedCharacters(import.changes());
  // changedCharacters gives an empty text where nothing changed, and the line is then left out.
  if (!characters.empty()) *out_ << characters << "\n";
  std::vector<std::string> lines = changedLines(import);
  if (!lines.empty()) *out_ << "Changed lines: " << listed(lines) << ".\n";
  if (import.nearSeparators() > 0) {
    // plural makes only the start of the sentence agree with the count, so its second half is
    // chosen here.
    bool one = import.nearSeparators() == 1;
    *out_ << plural(import.nearSeparators(), "line looks", "lines look")
          << (one ? " like a separator but is not exactly ***, and shows as a joke line.\n"
                  : " like separators but are not exactly ***, and show as joke lines.\n");
  }
  *out_ << "One screen of the bulletin shows a joke of up to " << kTallestJoke << " lines of "
        << kWidestLine << " columns";
  // The sentence above is still open: it ends with a full stop where every joke fits, or goes on
  // after a semicolon with what does not. Such jokes were written all the same, so each clause
  // names the option that would leave them out.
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
