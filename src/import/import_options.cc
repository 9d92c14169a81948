/*
 * Turns a parsed command line into the ImportOptions an import runs on, and holds the option
 * table, the help and the version text. The table tells which options exist and which take a
 * value; importOptionsOf then reads the values by name and turns them into a character set, a kind
 * of entry, counts and code families. A value it cannot take is told of in `misuse` alone, so the
 * options it returns count only where that stayed empty. The options that choose files or what is
 * reported, such as --output and --quiet, are in the table but are not read here.
 */
#include "import/import_options.h"

#include <charconv>
#include <cstdint>
#include <iterator>
#include <optional>
#include <utility>

namespace gagwit {
namespace {

// The help repeats names kept elsewhere: the options of kOptions, the kinds of kSplitNames and the
// sets listed in the --from message. A change to one of those needs the same change here.
constexpr std::string_view kHelp =
    "Usage: gagwit-import [OPTION]... FILE...\n"
    "Makes one gagwit joke collection of the jokes in each FILE (- for standard input):\n"
    "fortune files (jokes between lines of %), gagwit joke files (between lines of ***),\n"
    "or text with blank lines between its jokes. The collection is CP437 text with CR LF\n"
    "line ends that starts and ends with a line of ***; what it left out and changed is\n"
    "reported on standard error.\n"
    "\n"
    "Options, anywhere on the line; each may be shortened to a beginning no other has:\n"
    "  -o FILE, --output=FILE\n"
    "              write the collection to FILE, which is replaced whole or not at all;\n"
    "              without it, to standard output\n"
    "  --add-to=FILE\n"
    "              add the jokes to the collection FILE, whose own stay as they are:\n"
    "              FILE is replaced whole by the longer one, or not at all; goes with\n"
    "              no -o\n"
    "  --from=SET  the character set of the files: auto (the default: UTF-8 where a\n"
    "              file is UTF-8, else Windows-1252 or CP437, as its bytes tell),\n"
    "              utf-8, windows-1252, latin-1 or cp437\n"
    "  --split=KIND\n"
    "              how the files part their jokes: percent (lines of %), stars\n"
    "              (lines of ***) or blank (blank lines); without it, by the first\n"
    "              line of % or *** in each file, and a file with neither is one joke\n"
    "  --rot13     the files are rotated by 13 letters, as fortune's offensive files\n"
    "  --unique    leave out jokes that copy an earlier one\n"
    "  --max-lines=N\n"
    "              leave out jokes of more than N lines (12 fit one screen)\n"
    "  --max-width=N\n"
    "              leave out jokes with a line wider than N columns (79 fit)\n"
    "  --strict    change no character CP437 lacks: refuse the file instead\n"
    "  --codes=FAMILY\n"
    "              break only the codes that BBS software of FAMILY acts on (pcboard,\n"
    "              wildcat, mystic, renegade, wwiv or none, as gagwit\n"
    "              --codes=FAMILY); without it, the codes of every family\n"
    "  --keep-codes\n"
    "              keep every code, Ctrl-A, Ctrl-C and Ctrl-O codes too, as it is\n"
    "  --verbose   report every file read and every entry left out, not only the\n"
    "              totals and the first few of each kind\n"
    "  --quiet     report nothing but failures\n"
    "  --help      show this help and exit\n"
    "  --version   show the version and exit\n"
    "\n"
    "Characters CP437 lacks are written as their likeness: curly quotes as straight\n"
    "ones, dashes as -, an ellipsis as ..., a letter with an accent as the letter.\n"
    "Backspace overstrikes become the character; other control bytes but tab and ESC\n"
    "are dropped; a line of *** inside a joke is written as * * *. A code that BBS\n"
    "software acts on (@HANGUP@, @TYPE:file@, |DF, %CL, a line that starts with !)\n"
    "is broken with a space, so that callers see it as text.\n"
    "\n"
    "Exit status: 0 when the collection was written; 1 when it could not be (nothing\n"
    "is written); 2 when the command line is misused; 3 with --strict when a character\n"
    "would have had to change.\n"
    "\n"
    "See gagwit-import(1), gagwit-check(1) and gagwit(1).\n";
constexpr std::string_view kVersionText = "gagwit-import (Gagwit) 2.0\n";

// An entry with true takes a value, and one without it is a plain switch. -o also carries
// --output, the long name it stands for.
constexpr KnownOption kOptions[] = {
    {"--help"},         {"--version"},         {"--output", true},    {"-o", true, "--output"},
    {"--add-to", true}, {"--from", true},      {"--split", true},     {"--rot13"},
    {"--unique"},       {"--max-lines", true}, {"--max-width", true}, {"--strict"},
    {"--quiet"},        {"--verbose"},         {"--codes", true},     {"--keep-codes"}};

// The place of a name is the value cast to EntryKind, so the order here must follow that
// enumeration. EntryKind::kWhole has no name, so --split cannot ask for it.
constexpr std::string_view kSplitNames[] = {"percent", "stars", "blank"};

// The count `text` names, 1 or more; nothing where it names none.
std::optional<std::uint64_t> countIn(std::string_view text) {
  // The whole text has to be digits: "12" gives 12, while "12x" stops at the x, short of the end,
  // and gives nothing. An empty text, a sign, a leading space or a number over 64 bits fails too,
  // and 0 is turned away by its own test.
  std::uint64_t count = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (error != std::errc() || end != text.data() + text.size() || count == 0) return std::nullopt;
  return count;
}

}  // namespace

// The extern declarations in the header let other sources link to these two; a const at namespace
// scope is otherwise private to its source.
const std::string_view kImportHelp = kHelp;
const std::string_view kImportVersion = kVersionText;

// The span points into a constant array that lasts as long as the program, so callers may keep it.
std::span<const KnownOption> importKnownOptions() { return kOptions; }

// Starts from the defaults of ImportOptions and changes the fields the command line speaks of.
// `misuse` is written only on a bad value and is never cleared, so it must come in empty. The
// checks go on after a bad value, and a later one replaces the message of an earlier one.
ImportOptions importOptionsOf(const ParsedOptions& options, std::string& misuse) {
  ImportOptions import;
  std::string_view from = options.valueOf("--from");
  // "auto" leaves `from` unset, just as no --from does, and the report takes an unset `from` to
  // mean that the set was found from the text.
  if (options.has("--from") && from != "auto") {
    import.from = characterSetNamed(from);
    if (!import.from) {
      misuse = "unknown --from character set '" + std::string(from) +
               "'; the sets are auto, utf-8, windows-1252, latin-1, cp437";
    }
  }
  if (options.has("--split")) {
    std::string_view split = options.valueOf("--split");
    // "stars" matches at index 1 and becomes the EntryKind of value 1. An unknown word matches
    // nothing and leaves `split` unset, which the test after the loop reads as misuse.
    for (std::size_t i = 0; i < std::size(kSplitNames); ++i) {
      if (split == kSplitNames[i]) import.split = static_cast<EntryKind>(i);
    }
    if (!import.split) {
      misuse =
          "unknown --split kind '" + std::string(split) + "'; the kinds are percent, stars, blank";
    }
  }
  // Each option is paired with the address of the field it fills, so both limits share one check
  // and one message.
  for (auto [name, most] :
       {std::pair{"--max-lines", &import.maxLines}, std::pair{"--max-width", &import.maxWidth}}) {
    // An option not given keeps the field's default; without this, its missing value would be
    // reported as misuse.
    if (!options.has(name)) continue;
    std::optional<std::uint64_t> count = countIn(options.valueOf(name));
    if (!count)
      misuse = std::string(name) + " takes a number, 1 or more: '" +
               std::string(options.valueOf(name)) + "'";
    *most = count.value_or(0);
  }
  // Without --codes the default of defuseCodes stands; a known family narrows it to what
  // familiesOf gives for that family.
  if (options.has("--codes")) {
    std::optional<CodeFamily> family = codeFamilyNamed(options.valueOf("--codes"));
    if (family) import.defuseCodes = familiesOf(*family);
    if (!family) misuse = unknownFamily(options.valueOf("--codes"));
  }
  // This comes after --codes so that --keep-codes wins where both are given: it clears the
  // families just set.
  if (options.has("--keep-codes")) {
    import.defuseCodes = 0;
    import.keepControlCodes = true;
  }
  import.rot13 = options.has("--rot13");
  import.unique = options.has("--unique");
  import.strict = options.has("--strict");
  return import;
}

}  // namespace gagwit
