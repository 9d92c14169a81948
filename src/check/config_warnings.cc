// gagwit-check's findings of a configuration as a run reads it.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/ascii.h"
#include "check/check_warnings.h"
#include "display/colour_table.h"
#include "text/character_set.h"
#include "text/screen_size.h"

namespace gagwit {
namespace {

// Only the space 0x20 counts, not a tab. The test for empty text comes first because front() and
// back() are undefined on an empty view.
bool hasSpacesAround(std::string_view text) {
  return !text.empty() && (text.front() == ' ' || text.back() == ' ');
}

// The number N of a name that opens a process's own descriptor N ("/dev/fd/N",
// "/proc/self/fd/N"); empty for any other name.
std::string_view descriptorOf(std::string_view name) {
  for (std::string_view start : {"/dev/fd/", "/proc/self/fd/", "/proc/thread-self/fd/"}) {
    if (!name.starts_with(start)) continue;
    std::string_view number = name.substr(start.size());
    // At least one digit and nothing but digits is asked for: "/dev/fd/3" gives "3", while
    // "/dev/fd/" and "/dev/fd/3x" give an empty view. The result points into `name`, so the caller
    // must keep that string alive while using it.
    bool digits = !number.empty() && number.find_first_not_of("0123456789") == number.npos;
    return digits ? number : std::string_view();
  }
  return {};
}

bool endsWithIgnoringCase(std::string_view text, std::string_view end) {
  // The sizes are compared first, since for a text shorter than `end` the unsigned subtraction
  // would wrap and substr would throw.
  return text.size() >= end.size() &&
         equalIgnoringAsciiCase(text.substr(text.size() - end.size()), end);
}

std::string joinedNames(const std::vector<std::string_view>& names, std::string_view between) {
  std::string text;
  for (std::string_view name : names) {
    if (!text.empty()) text += between;
    text += name;
  }
  return text;
}

void warnOfColour(std::vector<Warning>& warnings, std::string_view line, std::string_view colour) {
  // An empty colour line is accepted without a warning, as is a name for which the table has a
  // code.
  if (colour.empty() || !colourCodeFor(colour).empty()) return;
  std::string text = "line " + std::string(line) + " names no colour of the table: \"" +
                     std::string(colour) + "\"";
  // Spaces at the ends are hard to see even inside the quotes, so they are named. The near names
  // follow where there are some; otherwise the whole table is listed, so the reader gets a name to
  // choose from either way.
  if (hasSpacesAround(colour)) text += ", with spaces around it";
  std::vector<std::string_view> near = coloursNear(colour);
  if (!near.empty()) {
    text += "; did you mean " + joinedNames(near, " or ") + "?";
  } else {
    text += "; the table's names are " + joinedNames(colourNames(), ", ");
  }
  warnings.push_back({WarningKind::kColourName, text});
}

void warnOfNames(std::vector<Warning>& warnings, const JokeConfig& config) {
  const std::pair<const std::string*, const char*> names[] = {
      {&config.dataFile, "2"}, {&config.colourFile, "5"}, {&config.plainFile, "6"}};
  for (const auto& [name, line] : names) {
    if (hasSpacesAround(*name)) {
      warnings.push_back({WarningKind::kSpacesInName, "line " + std::string(line) +
                                                          " has spaces around the file name \"" +
                                                          *name + "\"; they are part of the name"});
    }
  }
  for (const auto& [name, line] : names) {
    std::string_view descriptor = descriptorOf(*name);
    if (line[0] == '2' || descriptor.empty()) continue;
    warnings.push_back(
        {WarningKind::kDescriptorName,
         "line " + std::string(line) + " names " + *name + ", the run's own descriptor " +
             std::string(descriptor) +
             ": a run writes whatever that descriptor is open on then, "
             "which this check cannot see; what it says of that file is of its own descriptor " +
             std::string(descriptor)});
  }
  // One telling extension is enough, in either file and in any case: a colour file JOKE.ASC brings
  // the warning whatever the plain file is called. The three tests share one warning, so a fully
  // swapped pair is reported once.
  if (endsWithIgnoringCase(config.colourFile, ".asc") ||
      endsWithIgnoringCase(config.colourFile, ".txt") ||
      endsWithIgnoringCase(config.plainFile, ".ans")) {
    warnings.push_back(
        {WarningKind::kSwappedFiles,
         "lines 5 and 6 look swapped: line 5 names the colour file (.ans), line 6 the plain "
         "file (.asc)"});
  }
}

}  // namespace

Findings configurationFindings(const JokeConfig& config, CodeFamilies families) {
  Findings findings;
  std::vector<Warning>& warnings = findings.warnings;
  if (config.title.starts_with(kByteOrderMark)) {
    warnings.push_back(
        {WarningKind::kByteOrderMark,
         "the configuration starts with a byte-order mark, which becomes part of the title; save "
         "it without one"});
  }
  const std::string* lines[] = {&config.title,      &config.dataFile,   &config.titleColour,
                                &config.jokeColour, &config.colourFile, &config.plainFile};
  for (std::size_t i = 0; i < std::size(lines); ++i) {
    if (lines[i]->find('\n') != std::string::npos) {
      warnings.push_back(
          {WarningKind::kLfLineEnd,
           "line " + std::to_string(i + 1) +
               " holds an LF with no CR before it, where a caller's terminal goes down a line; "
               "remove it from the line (a converter of line ends would part the line in two, "
               "and the configuration's lines after it would move)"});
    }
  }
  std::string_view title = config.title;
  // The mark is itself UTF-8, so leaving it on could make a plain ASCII title count as UTF-8 text
  // and bring a second warning for the same cause. Only this local view is shortened; config.title
  // keeps the mark.
  if (title.starts_with(kByteOrderMark)) title.remove_prefix(kByteOrderMark.size());
  if (readAsUtf8(title) == Utf8Reading::kUtf8) {
    warnings.push_back(
        {WarningKind::kUtf8,
         "line 1, the title, is UTF-8 text, which a caller's CP437 terminal shows garbled; write "
         "it in plain ASCII, or save the configuration in CP437"});
  } else if (looksLikeWindowsQuotes(title)) {
    warnings.push_back(
        {WarningKind::kWindowsQuotes,
         "line 1, the title, holds Windows-1252 curly quotes, which a caller's CP437 terminal "
         "shows as letters; write straight quotes there"});
  }
  // The width is taken from the whole title, with any mark still on it, since a run treats the
  // mark as part of the title.
  if (std::uint64_t columns = screenColumns(config.title); columns > kWidestLine) {
    warnings.push_back(
        {WarningKind::kWideTitle, "line 1, the title, is " + std::to_string(columns) +
                                      " columns wide; a screen shows " +
                                      std::to_string(kWidestLine) + " without wrapping"});
  }
  // The codes are sought in config.title and not in the shortened view, because start and size are
  // then used to cut the code out of that same string. Mixing the two would shift the quoted text
  // by the length of the mark.
  for (const ActingCode& code : actingCodesIn(config.title, families)) {
    warnings.push_back(
        {WarningKind::kActingCode,
         std::string(code.afterLf ? "line 1, the title, after its LF: " : "line 1, the title: ") +
             codeText(config.title.substr(code.start, code.size)) + " - on " +
             std::string(code.board) + " it " + std::string(code.effect)});
  }
  // The second argument completes a phrase: warnOfColour puts "line " before it and " names no
  // colour of the table" after it.
  warnOfColour(warnings, "3 (the title's colour)", config.titleColour);
  warnOfColour(warnings, "4 (the jokes' colour)", config.jokeColour);
  warnOfNames(warnings, config);
  return findings;
}

}  // namespace gagwit
