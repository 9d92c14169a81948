#ifndef GAGWIT_JOKES_JOKE_ENTRIES_H_
#define GAGWIT_JOKES_JOKE_ENTRIES_H_

// The entries of a text that holds jokes the way other programs and people keep them: fortune
// files, joke files of this program, and text with blank lines between its jokes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gagwit {

// How a text parts its entries.
enum class EntryKind {
  kPercent,  // fortune's: between lines of exactly %
  kStars,    // this program's: between lines of exactly ***, text before the first and after
             // the last never shown
  kBlank,    // between blank lines
  kWhole,    // a text with neither % nor *** lines: one entry
};

// One entry, as it goes into a joke collection.
struct JokeEntry {
  std::uint64_t number = 0;     // from 1, among the entries of its text, empty ones included
  std::uint64_t firstLine = 0;  // the line of the text where it starts
  std::string lines;            // each line followed by CR LF
  std::uint64_t lineCount = 0;
  std::uint64_t widest = 0;          // the columns of its widest line (see screenColumns)
  bool longLine = false;             // whether a line is too long for a run to read
  bool blank = true;                 // whether it has no line but blank ones
  std::uint64_t textLines = 0;       // the lines that are not blank
  std::uint64_t nearSeparators = 0;  // lines that look like separators (see looksLikeSeparator)
  // Whether it holds more than kLargestEntry bytes, past which its lines are counted, not kept.
  bool tooLarge = false;
};

// Takes entries as they are found.
class EntryReceiver {
 public:
  virtual ~EntryReceiver() = default;
  virtual void takeEntry(JokeEntry& entry) = 0;
};

// The most bytes of an entry that are kept: a thousand screens' worth, far more than any joke, so
// that a text with no line that parts it takes no more memory than this.
inline constexpr std::size_t kLargestEntry = std::size_t{1} << 20;

// Parts lines into entries. A line of exactly *** inside an entry that is not of this program's
// kind would part it: it is written as "* * *".
class EntrySplitter {
 public:
  // Parts by `kind`, or, without one, by the first line of exactly % or *** (one entry where
  // there is none). Entries go to `receiver`.
  EntrySplitter(std::optional<EntryKind> kind, EntryReceiver& receiver);

  // Takes the next line of the text, its `number`, and whether it was cut short for being longer
  // than any a run reads.
  void addLine(std::string_view line, std::uint64_t number, bool tooLong = false);
  // Whether `line`, taken next, would part entries rather than be a line of one.
  bool parts(std::string_view line) const;
  // Ends the text: the last entry goes to the receiver.
  void finish();

  // The kind found (or given); after finish().
  EntryKind kind() const { return kind_.value_or(EntryKind::kWhole); }
  // The kind given, or found so far; nothing before the first line that parts entries.
  std::optional<EntryKind> kindSoFar() const { return kind_; }

  std::uint64_t entries() const { return entries_; }
  // The lines of text (not blank) before the first and after the last *** line of this
  // program's kind, which it never shows.
  std::uint64_t linesBefore() const { return linesBefore_; }
  std::uint64_t linesAfter() const { return linesAfter_; }
  // The lines of *** inside entries written as "* * *".
  std::uint64_t starLinesParted() const { return starLinesParted_; }

 private:
  bool isSeparator(std::string_view line);
  void endEntry();
  void append(std::string_view line, std::uint64_t number, bool tooLong);

  std::optional<EntryKind> kind_;
  EntryReceiver& receiver_;
  JokeEntry entry_;
  bool started_ = false;  // whether entry_ has a line, or its text a separator
  bool inHeader_ = true;  // for kStars: no *** line yet
  std::uint64_t entries_ = 0;
  std::uint64_t linesBefore_ = 0;
  std::uint64_t linesAfter_ = 0;
  std::uint64_t starLinesParted_ = 0;
};

}  // namespace gagwit

#endif  // GAGWIT_JOKES_JOKE_ENTRIES_H_
