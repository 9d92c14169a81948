#include "check/check_warnings.h"

#include <utility>

#include "base/ascii.h"
#include "console/words.h"
#include "display/colour_table.h"
#include "os/paths.h"
#include "text/character_set.h"
#include "text/shown_bytes.h"
#include "text/text_lines.h"

namespace gagwit {
namespace {

// " (1, 2, 3, ...)": the first numbers of `sample`.
std::string numbers(const Sample& sample) {
  std::string text;
  for (std::uint64_t number : sample.first)
    text += (text.empty() ? "" : ", ") + std::to_string(number);
  if (sample.count > sample.first.size()) text += ", ...";
  return " (" + text + ")";
}

// The count of `sample`, its noun, its first numbers and its verb: "1 joke (4) is",
// "2 jokes (4, 9) are".
std::string counted(const Sample& sample, std::string_view nounOne, std::string_view nounMany,
                    std::string_view verbOne, std::string_view verbMany) {
  return plural(sample.count, nounOne, nounMany) + numbers(sample) + " " +
         std::string(sample.count == 1 ? verbOne : verbMany);
}

bool hasSpacesAround(std::string_view text) {
  return !text.empty() && (text.front() == ' ' || text.back() == ' ');
}

// The number N of a name that opens a process's own descriptor N ("/dev/fd/N",
// "/proc/self/fd/N"); empty for any other name.
std::string_view descriptorOf(std::string_view name) {
  for (std::string_view start : {"/dev/fd/", "/proc/self/fd/", "/proc/thread-self/fd/"}) {
    if (!name.starts_with(start)) continue;
    std::string_view number = name.substr(start.size());
    bool digits = !number.empty() && number.find_first_not_of("0123456789") == number.npos;
    return digits ? number : std::string_view();
  }
  return {};
}

bool endsWithIgnoringCase(std::string_view text, std::string_view end) {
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
  if (colour.empty() || !colourCodeFor(colour).empty()) return;
  std::string text = "line " + std::string(line) + " names no colour of the table: \"" +
                     std::string(colour) + "\"";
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
  if (endsWithIgnoringCase(config.colourFile, ".asc") ||
      endsWithIgnoringCase(config.colourFile, ".txt") ||
      endsWithIgnoringCase(config.plainFile, ".ans")) {
    warnings.push_back(
        {WarningKind::kSwappedFiles,
         "lines 5 and 6 look swapped: line 5 names the colour file (.ans), line 6 the plain "
         "file (.asc)"});
  }
}

// `name` as a command line takes it: in double quotes where it holds a space.
std::string commandWord(const std::string& name) {
  return name.find(' ') == std::string::npos ? name : "\"" + name + "\"";
}

// The warnings of what a run reads differently from what an editor shows, in the joke data file
// `data`.
void warnOfHiddenText(std::vector<Warning>& warnings, const CollectionSurvey& lines,
                      const FileBytesSurvey& bytes, const std::string& data) {
  if (lines.startsWithMark()) {
    warnings.push_back({WarningKind::kByteOrderMark,
                        lines.markHidesSeparator()
                            ? "the file starts with a byte-order mark, which hides its first *** "
                              "line: the first joke is never shown; save the file without one, "
                              "or " +
                                  importAdvice(data, "")
                            : "the file starts with a byte-order mark, which a run takes for "
                              "text of its first line; save the file without one, or " +
                                  importAdvice(data, "")});
  }
  if (bytes.lfSeparators().count > 0) {
    warnings.push_back(
        {WarningKind::kLfSeparator,
         counted(bytes.lfSeparators(), "line of ***", "lines of ***", "ends", "end") +
             " in LF only, and a run takes no such line for a separator; " +
             importAdvice(data, "") + " (unix2dos converts the line ends too)"});
  } else if (lines.lineFindings().lfLines.count > 0) {
    warnings.push_back({WarningKind::kLfLineEnd,
                        counted(lines.lineFindings().lfLines, "line", "lines", "holds", "hold") +
                            " an LF with no CR before it; a run passes it to the display files as "
                            "it is, and a caller's terminal goes down a line there without going "
                            "back to its start; end the line with CR LF"});
  }
  if (bytes.textAfterCtrlZ()) {
    std::uint64_t hidden = bytes.separatorsAfterCtrlZ();
    hidden = hidden >= 2 ? hidden - 1 : 0;
    warnings.push_back(
        {WarningKind::kCtrlZ,
         "a Ctrl-Z stands before the end of the file, where a run stops reading, so " +
             (hidden > 0 ? plural(hidden, "joke", "jokes") + " after it never come up"
                         : std::string("the text after it is never shown")) +
             "; remove it (files joined with COPY keep one between them)"});
  }
}

// A code as the report shows it: in double quotes, its control bytes shown.
std::string codeText(std::string_view code) {
  std::string text(1, '"');
  text += shownBytes(code);
  text += '"';
  return text;
}

// The warnings of the codes in jokes that BBS software acts on, each where it stands.
void warnOfCodes(std::vector<Warning>& warnings, const CollectionSurvey& lines,
                 const std::string& data) {
  for (const FoundCode& code : lines.codes().codes()) {
    warnings.push_back({WarningKind::kActingCode,
                        "joke " + std::to_string(code.joke) + ", line " +
                            std::to_string(code.line) + (code.afterLf ? ", after its LF" : "") +
                            ": " + codeText(code.text) + " - on " + std::string(code.board) +
                            " it " + std::string(code.effect)});
  }
  if (lines.codes().count() == 0) return;
  std::uint64_t more = lines.codes().count() - lines.codes().codes().size();
  warnings.push_back(
      {WarningKind::kActingCode,
       (more > 0 ? plural(more, "more code", "more codes") + " of that kind, and every one above: "
                 : std::string("the codes above: ")) +
           "a caller's BBS acts on them instead of showing them; " + importAdvice(data, "") +
           ", which breaks each with a space"});
}

// The warnings of jokes that callers would see badly, in the joke data file `data`.
void warnOfJokes(std::vector<Warning>& warnings, const CollectionSurvey& lines,
                 const std::string& data) {
  if (lines.jokeFindings().utf8().count > 0) {
    warnings.push_back(
        {WarningKind::kUtf8, counted(lines.jokeFindings().utf8(), "joke", "jokes", "is", "are") +
                                 " in UTF-8 text, which a caller's CP437 terminal shows garbled; " +
                                 importAdvice(data, "--from=utf-8 ") +
                                 " (iconv -f UTF-8 -t CP437//TRANSLIT converts it too)"});
  }
  if (lines.jokeFindings().windowsQuotes().count > 0) {
    warnings.push_back(
        {WarningKind::kWindowsQuotes,
         counted(lines.jokeFindings().windowsQuotes(), "joke", "jokes", "holds", "hold") +
             " Windows-1252 curly quotes, as Notepad saves them as \"ANSI\", which a "
             "caller's CP437 terminal shows as letters (an opening double quote as "
             "an o with a circumflex, a closing one as an o with a diaeresis); " +
             importAdvice(data, "--from=windows-1252 ")});
  }
  if (lines.jokeFindings().control().count > 0) {
    warnings.push_back(
        {WarningKind::kControlBytes,
         counted(lines.jokeFindings().control(), "joke", "jokes", "holds", "hold") +
             " control bytes other than ESC and tab, which a caller's terminal may act "
             "on; remove them"});
  }
  if (lines.copies().copies().count > 0) {
    warnings.push_back({WarningKind::kRepeatedJoke,
                        counted(lines.copies().copies(), "joke", "jokes", "repeats", "repeat") +
                            " an earlier joke byte for byte; remove the copies"});
  }
  if (lines.jokeFindings().tall().count > 0) {
    warnings.push_back({WarningKind::kTallJoke,
                        counted(lines.jokeFindings().tall(), "joke", "jokes", "is", "are") +
                            " taller than " + std::to_string(kTallestJoke) +
                            " lines, too tall for one screen"});
  }
  if (lines.jokeFindings().wide().count > 0) {
    warnings.push_back({WarningKind::kWideJoke,
                        counted(lines.jokeFindings().wide(), "joke", "jokes", "has", "have") +
                            " lines wider than " + std::to_string(kWidestLine) + " columns"});
  }
}

}  // namespace

std::string importAdvice(const std::string& data, std::string_view options) {
  std::string mended = commandWord(data + ".new");
  return "mend it with gagwit-import " + std::string(options) + "-o " + mended + " " +
         commandWord(data) + ", then " + replaceAdvice(mended, commandWord(data));
}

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
  if (std::uint64_t columns = screenColumns(config.title); columns > kWidestLine) {
    warnings.push_back(
        {WarningKind::kWideTitle, "line 1, the title, is " + std::to_string(columns) +
                                      " columns wide; a screen shows " +
                                      std::to_string(kWidestLine) + " without wrapping"});
  }
  for (const ActingCode& code : actingCodesIn(config.title, families)) {
    warnings.push_back(
        {WarningKind::kActingCode,
         std::string(code.afterLf ? "line 1, the title, after its LF: " : "line 1, the title: ") +
             codeText(config.title.substr(code.start, code.size)) + " - on " +
             std::string(code.board) + " it " + std::string(code.effect)});
  }
  warnOfColour(warnings, "3 (the title's colour)", config.titleColour);
  warnOfColour(warnings, "4 (the jokes' colour)", config.jokeColour);
  warnOfNames(warnings, config);
  return findings;
}

Findings collectionFindings(const CollectionSurvey& lines, const FileBytesSurvey& bytes,
                            const std::string& data) {
  Findings findings;
  std::vector<Warning>& warnings = findings.warnings;
  if (lines.textBefore() > 0) {
    findings.notes.push_back(plural(lines.textBefore(), "line", "lines") +
                             " of text before the first *** line: a header, never shown");
  }
  if (lines.copies().comparedTo() > 0) {
    findings.notes.push_back("copies of jokes were looked for up to joke " +
                             std::to_string(lines.copies().comparedTo()) + " only");
  }
  warnOfHiddenText(warnings, lines, bytes, data);
  if (lines.textAfter() > 0) {
    warnings.push_back(
        {WarningKind::kTextAfterJokes, plural(lines.textAfter(), "line", "lines") +
                                           " of text after the last *** line, never shown"});
  }
  if (lines.lineFindings().nearSeparators.count > 0) {
    bool one = lines.lineFindings().nearSeparators.count == 1;
    warnings.push_back(
        {WarningKind::kSeparatorLookalike,
         counted(lines.lineFindings().nearSeparators, "line", "lines", "looks", "look") +
             (one ? " like a separator but is not exactly ***; it shows as a joke line"
                  : " like separators but are not exactly ***; they show as joke "
                    "lines")});
  }
  if (bytes.percentLines().count > 0) {
    bool one = bytes.percentLines().count == 1;
    warnings.push_back(
        {WarningKind::kPercentSeparator,
         counted(bytes.percentLines(), "line of %", "lines of %", "looks", "look") +
             (one ? " like another program's separator" : " like another program's separators") +
             "; jokes stand between lines of exactly ***; if it is a fortune file, " +
             importAdvice(data, "")});
  }
  if (lines.longLine() > 0) {
    std::uint64_t lost = lines.separators() - lines.reachableSeparators();
    warnings.push_back({WarningKind::kLongLine,
                        "line " + std::to_string(lines.longLine()) + " is longer than " +
                            std::to_string(kLongestLine) + " bytes: a run counts no further, and " +
                            plural(lost, "joke", "jokes") + " after it cannot come up"});
  }
  warnOfJokes(warnings, lines, data);
  warnOfCodes(warnings, lines, data);
  return findings;
}

std::string noJokesCause(const CollectionSurvey& lines, const FileBytesSurvey& bytes,
                         const std::string& data) {
  std::string cause = plural(lines.reachableSeparators(), "separator line", "separator lines") +
                      "; jokes stand between lines of exactly *** ending in CR LF";
  if (lines.longLine() > 0) {
    cause += "; line " + std::to_string(lines.longLine()) + " is longer than " +
             std::to_string(kLongestLine) + " bytes, and a run counts no further";
  }
  if (bytes.lfSeparators().count > 0) {
    cause += "; " + plural(bytes.lfSeparators().count, "line of *** ends", "lines of *** end") +
             " in LF only: " + importAdvice(data, "");
  } else if (bytes.percentLines().count > 0) {
    cause += "; lines of % look like another program's separators: if it is a fortune file, " +
             importAdvice(data, "");
  }
  return cause;
}

}  // namespace gagwit
