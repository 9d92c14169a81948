/*
 * Keeps one table that ties each kind of warning to its stable name and its meaning, and answers
 * lookups in both directions from it. Both lookups walk the rows from the top and compare values,
 * so a row's position does not matter to them, but warningNames() hands out the table in the order
 * it is written.
 */
#include "check/warning_names.h"

namespace gagwit {
namespace {

using Kind = WarningKind;

// A new kind needs a row here, or warningName() gives it an empty name and warningNamed() cannot
// find it. Names must differ from each other, since the first match wins and a second row of the
// same name would never be reached.
constexpr WarningName kNames[] = {
    {Kind::kByteOrderMark, "byte-order-mark",
     "the configuration or the collection starts with a UTF-8 byte-order mark"},
    {Kind::kLfLineEnd, "lf-line-end", "a line ends in LF only, or holds an LF"},
    {Kind::kLfSeparator, "lf-separator",
     "a line of *** ends in LF only, and a run takes it for no separator"},
    {Kind::kUtf8, "utf-8", "UTF-8 text, which a caller's CP437 terminal shows garbled"},
    {Kind::kWindowsQuotes, "windows-quotes",
     "Windows-1252 curly quotes, which a caller's CP437 terminal shows as letters"},
    {Kind::kWideTitle, "wide-title", "the title is wider than a screen"},
    {Kind::kColourName, "colour-name", "a colour line names no colour of the table"},
    {Kind::kSpacesInName, "spaces-in-name", "spaces around a file name, which are part of it"},
    {Kind::kSwappedFiles, "swapped-files", "the colour and plain display files look swapped"},
    {Kind::kDescriptorName, "descriptor-name",
     "a display file named by a descriptor of the run's (/dev/fd/N), which no check can see"},
    {Kind::kCtrlZ, "ctrl-z", "a Ctrl-Z before the end of the collection, where a run stops"},
    {Kind::kTextAfterJokes, "text-after-jokes", "text after the last *** line, never shown"},
    {Kind::kSeparatorLookalike, "separator-lookalike",
     "lines that look like separators but are not exactly ***, shown as joke lines"},
    {Kind::kPercentSeparator, "percent-separator", "lines of %, as another program's separators"},
    {Kind::kLongLine, "long-line", "a line too long for a run, which counts no further"},
    {Kind::kControlBytes, "control-bytes", "control bytes a caller's terminal may act on"},
    {Kind::kEscapeCodes, "escape-codes",
     "escape sequences, which the plain display file carries to callers without ANSI"},
    {Kind::kRepeatedJoke, "repeated-joke", "a joke that repeats an earlier one byte for byte"},
    {Kind::kTallJoke, "tall-joke", "a joke too tall for one screen"},
    {Kind::kWideJoke, "wide-joke", "a joke with lines wider than a screen"},
    {Kind::kActingCode, "acting-code",
     "a code that the BBS acts on instead of showing it, in a joke or the title"},
    {Kind::kRunInProgress, "run-in-progress", "another run is writing a display file now"},
    {Kind::kHardLinks, "hard-links",
     "a display file with other names, which a run writes in place"},
    {Kind::kLeftoverFiles, "leftover-files", "files left by runs that ended before their cleanup"},
    {Kind::kMixedPair, "mixed-pair", "the two display files show different jokes"},
    {Kind::kRotationDamaged, "rotation-damaged",
     "the rotation file is no rotation, and a new cycle begins"},
};

}  // namespace

// The span points at the constant table, which lives as long as the program, so callers may keep
// it.
std::span<const WarningName> warningNames() { return kNames; }

std::string_view warningName(WarningKind kind) {
  for (const WarningName& name : kNames) {
    if (name.kind == kind) return name.name;
  }
  // Reached only for a kind without a row; the empty view is the sign of that.
  return {};
}

std::optional<WarningKind> warningNamed(std::string_view name) {
  for (const WarningName& known : kNames) {
    // The comparison is exact, case included: "repeated-joke" is found, "Repeated-Joke" gives
    // nullopt.
    if (known.name == name) return known.kind;
  }
  return std::nullopt;
}

}  // namespace gagwit
