#ifndef GAGWIT_JOKES_JOKE_IMPORT_H_
#define GAGWIT_JOKES_JOKE_IMPORT_H_

// A joke collection made from texts that hold jokes in other ways: each text's entries, its
// characters in CP437, its lines fit for a caller's terminal, and the jokes a sysop leaves out.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/byte_io.h"
#include "jokes/fingerprint_set.h"
#include "jokes/joke_entries.h"
#include "text/acting_codes.h"
#include "text/character_set.h"
#include "text/eight_bit_evidence.h"
#include "text/foreign_lines.h"
#include "text/line_cleanup.h"

namespace gagwit {

struct ImportOptions {
  std::optional<CharacterSet> from;  // nothing: taken from each text
  std::optional<EntryKind> split;    // nothing: taken from each text
  bool rot13 = false;                // the text's letters are rotated by 13, as fortune's -o files
  bool unique = false;               // copies of an earlier joke are left out
  bool strict = false;               // a text that needs a character changed is refused
  bool keepControlCodes = false;
  // The families whose codes are broken with a space, so that no BBS acts on them; none: kept.
  CodeFamilies defuseCodes = kEveryFamily;
  std::uint64_t maxLines = 0;  // taller jokes are left out; 0 for any height
  std::uint64_t maxWidth = 0;  // jokes with a wider line are left out; 0 for any width
};

// Why an entry is left out.
enum class LeftOut { kEmpty, kCopy, kTall, kWide, kLongLine, kTooLarge };
inline constexpr std::size_t kLeftOutReasons = 6;

// What was read of one text.
struct TextSummary {
  EntryKind kind = EntryKind::kWhole;
  CharacterSet set = CharacterSet::kCp437;
  bool ascii = false;         // whether the set was found, from a text of ASCII only
  EightBitEvidence evidence;  // where the set was found: the signs of each set of one byte
  std::uint64_t entries = 0;
  std::uint64_t linesBefore = 0;  // see EntrySplitter
  std::uint64_t linesAfter = 0;
  bool startedWithMark = false;
  std::uint64_t ctrlZLine = 0;  // see ForeignLineReader
  // In a text parted by lines of ***: its lines of exactly %, which would part a fortune file.
  std::uint64_t percentLines = 0;
  // Lines that look like Windows-1252 curly quotes read as CP437 (see looksLikeWindowsQuotes).
  std::uint64_t windowsQuoteLines = 0;
};

// Where --strict found a character to change.
struct StrictRefusal {
  std::uint64_t line = 0;
  std::size_t column = 0;
};

// Hears what an import does, as it does it.
class ImportListener {
 public:
  virtual ~ImportListener() = default;
  // `entry` of the text being read is left out for `reason`.
  virtual void leftOut(const JokeEntry& entry, LeftOut reason) = 0;
};

// Writes the jokes of the texts it is given, in turn, as one joke collection: a *** line, then
// each joke followed by one.
class JokeImport : private EntryReceiver {
 public:
  // Writes to `out`; tells `listener` what it leaves out.
  JokeImport(const ImportOptions& options, ByteSink& out, ImportListener& listener);

  // Reads the jokes of `source`, the text `name`, to its end, and sums it up in `summary`. Where
  // no character set is given, `source` is read twice. Returns where --strict refuses the text,
  // which ends the import unfinished. Throws the source's and the sink's RunFailure, and
  // RunFailure (kReadFailed) naming `name` where the source cannot go back to its start.
  std::optional<StrictRefusal> addText(const std::string& name, ByteSource& source,
                                       TextSummary& summary);
  // Takes the collection of `source`, one that gagwit reads (lines that end at CR, CR LF
  // included, up to a Ctrl-Z), as the start of the one written: its text before the first ***
  // line and its jokes as they stand, byte for byte, up to its last *** line; the jokes of the
  // texts after it follow. With --unique, a joke of the texts that copies one of these is left
  // out. Call it first, once. Returns the jokes it holds, or nothing where it holds no *** line.
  // Throws the source's and the sink's RunFailure.
  std::optional<std::uint64_t> addCollection(ByteSource& source);
  // Writes what is still held; returns the jokes written. Writes nothing at all where there were
  // none. Throws the sink's RunFailure.
  std::uint64_t finish();

  // The jokes written of the texts, and those of the collection they were added to.
  std::uint64_t written() const { return written_; }
  std::uint64_t kept() const { return kept_; }
  // Whether the texts' jokes were added to a collection (see addCollection).
  bool addsToCollection() const { return continues_; }
  // The lines of that collection after its last *** line, which gagwit never shows, left out.
  std::uint64_t keptLinesDropped() const { return keptLinesDropped_; }
  std::uint64_t leftOutFor(LeftOut reason) const {
    return leftOut_[static_cast<std::size_t>(reason)];
  }
  // The jokes written that are taller, or wider, than one screen shows (see CollectionSurvey).
  std::uint64_t tallForScreen() const { return tallForScreen_; }
  std::uint64_t wideForScreen() const { return wideForScreen_; }
  const ChangeTally& changes() const { return changes_; }
  const LineCleanup& cleanup() const { return cleanup_; }
  // The lines of *** inside entries written as "* * *".
  std::uint64_t starLinesParted() const { return starLinesParted_; }
  // The codes of BBS software broken, and the first few of them as they stood.
  std::uint64_t codesBroken() const { return codesBroken_; }
  const std::vector<std::string>& brokenExamples() const { return brokenExamples_; }
  // The lines written that look like separators (see looksLikeSeparator).
  std::uint64_t nearSeparators() const { return nearSeparators_; }

 private:
  // The lines a text's lines are mended in, kept from line to line.
  struct LineWork {
    std::string rotated;
    std::string line;
  };
  std::size_t mend(std::string_view& read, const ForeignLineReader& reader,
                   const EntrySplitter& splitter, TextSummary& summary, LineWork& work);
  void takeEntry(JokeEntry& entry) override;
  void defuse(std::string& line);
  std::optional<LeftOut> reasonToLeaveOut(const JokeEntry& entry);
  bool isCopy(const JokeEntry& entry);
  void writeJoke(const JokeEntry& entry);
  void write(std::string_view bytes);
  void flush();

  ImportOptions options_;
  ByteSink& out_;
  ImportListener& listener_;
  std::string pending_;
  FingerprintSet fingerprints_;
  std::uint64_t written_ = 0;
  std::uint64_t kept_ = 0;
  std::uint64_t keptLinesDropped_ = 0;
  bool continues_ = false;  // whether the texts' jokes follow a collection's last *** line
  std::uint64_t leftOut_[kLeftOutReasons] = {};
  ChangeTally changes_;
  LineCleanup cleanup_;
  std::uint64_t starLinesParted_ = 0;
  std::uint64_t codesBroken_ = 0;
  std::vector<std::string> brokenExamples_;
  std::uint64_t nearSeparators_ = 0;
  std::uint64_t tallForScreen_ = 0;
  std::uint64_t wideForScreen_ = 0;
};

}  // namespace gagwit

#endif  // GAGWIT_JOKES_JOKE_IMPORT_H_
