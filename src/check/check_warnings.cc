/*
 * Turns two surveys of a joke data file, one of its lines as a run reads them and one of its
 * bytes, into worded warnings and notes. collectionFindings starts an empty Findings and hands its
 * warnings vector to the helpers, which append to it, so the order of the calls is the order of
 * the warnings. The wording is shared: counted() makes a count agree with its noun and verb, and
 * importAdvice() gives the command that mends the file. noJokesCause reads the same two surveys
 * but joins its causes into one string instead.
 */
#include "check/check_warnings.h"

#include <utility>

#include "console/words.h"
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
  // The sample may keep fewer numbers than it counted, and the dots then say so: a count of 5 with
  // 1, 2 and 3 kept gives " (1, 2, 3, ...)", a count of 3 gives " (1, 2, 3)".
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

// `name` as a command line takes it: in double quotes where it holds a space.
std::string commandWord(const std::string& name) {
  return name.find(' ') == std::string::npos ? name : "\"" + name + "\"";
}

// The warnings of what a run reads differently from what an editor shows, in the joke data file
// `data`.
void warnOfHiddenText(std::vector<Warning>& warnings, const CollectionSurvey& lines,
                      const FileBytesSurvey& bytes, const std::string& data) {
  // The two texts differ in what is lost. A mark before a *** line makes that line something other
  // than exactly ***, so the joke it opens is lost with it; before other text it only adds to the
  // first line.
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
  // A line of *** that ends in LF is also a line with a bare LF. The graver finding is therefore
  // tested first and the general one is left out when it applies, since converting the line ends
  // mends both.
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
    // Jokes stand between separators, so n separators after the Ctrl-Z enclose n - 1 whole jokes:
    // 3 give 2. With 0 or 1 there is no joke to count and the warning speaks of text instead; the
    // test also keeps the unsigned subtraction from wrapping at 0.
    hidden = hidden >= 2 ? hidden - 1 : 0;
    warnings.push_back(
        {WarningKind::kCtrlZ,
         "a Ctrl-Z stands before the end of the file, where a run stops reading, so " +
             (hidden > 0 ? plural(hidden, "joke", "jokes") + " after it never come up"
                         : std::string("the text after it is never shown")) +
             "; remove it (files joined with COPY keep one between them)"});
  }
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
  // Without this return a file with no codes would still get the summary, which speaks of codes
  // above it.
  if (lines.codes().count() == 0) return;
  // The survey may list fewer codes than it counts. With 12 counted and 10 listed, the summary
  // opens with "2 more codes of that kind, and every one above"; with all of them listed it says
  // "the codes above". It has the same kind as the lines it refers to, so a choice by kind keeps
  // or drops them together.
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
  // Each finding in this function is tested by itself, so one file can bring several of these
  // warnings. The space that ends the option here is needed, because importAdvice puts "-o"
  // straight after it.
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
  if (lines.jokeFindings().escapes().count > 0) {
    warnings.push_back(
        {WarningKind::kEscapeCodes,
         counted(lines.jokeFindings().escapes(), "joke", "jokes", "holds", "hold") +
             " escape sequences (ESC), which the plain display file carries as they are to "
             "callers without ANSI, who see them as text; keep them out of the jokes, or have the "
             "board send callers the colour file alone"});
  }
  if (lines.copies().copies().count > 0) {
    warnings.push_back({WarningKind::kRepeatedJoke,
                        counted(lines.copies().copies(), "joke", "jokes", "repeats", "repeat") +
                            " an earlier joke byte for byte; remove the copies"});
  }
  // The height and width in these two texts come from the constants, so the wording follows when a
  // limit changes.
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

// A code as the report shows it: in double quotes, its control bytes shown.
std::string codeText(std::string_view code) {
  // The parentheses matter: with braces, the list constructor would make a string of two
  // characters, the byte 1 and the quote.
  std::string text(1, '"');
  text += shownBytes(code);
  text += '"';
  return text;
}

std::string importAdvice(const std::string& data, std::string_view options) {
  // The suffix goes on before the quoting, so that the quotes enclose the whole name: MY JOKES.DAT
  // becomes "MY JOKES.DAT.new".
  std::string mended = commandWord(data + ".new");
  // For the data file JOKES.DAT and the options "--from=utf-8 " the text begins "mend it with
  // gagwit-import --from=utf-8 -o JOKES.DAT.new JOKES.DAT, then". Both names reach replaceAdvice
  // already quoted, so they must not be quoted again there.
  return "mend it with gagwit-import " + std::string(options) + "-o " + mended + " " +
         commandWord(data) + ", then " + replaceAdvice(mended, commandWord(data));
}

Findings collectionFindings(const CollectionSurvey& lines, const FileBytesSurvey& bytes,
                            const std::string& data) {
  Findings findings;
  std::vector<Warning>& warnings = findings.warnings;
  if (lines.textBefore() > 0) {
    findings.notes.push_back(plural(lines.textBefore(), "line", "lines") +
                             " of text before the first *** line: a header, never shown");
  }
  // Zero brings no note. Any other value is the last joke that the search for copies reached, so
  // the repeated-joke warning says nothing of copies after it.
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
    // counted() settles only the verb right after the numbers. The rest of the sentence has nouns
    // and verbs of its own, so the same choice is made again here.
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
    // Each separator after the first closes one joke, so each one beyond the run's reach costs
    // one: with 10 separators, 7 of them reachable, 9 jokes shrink to 6 and 3 are lost.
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
  // The text starts from the separators a run can reach and then adds what may have hidden others.
  // One reachable separator reads "1 separator line", which is too few, as a joke needs one on
  // each side.
  std::string cause = plural(lines.reachableSeparators(), "separator line", "separator lines") +
                      "; jokes stand between lines of exactly *** ending in CR LF";
  if (lines.longLine() > 0) {
    cause += "; line " + std::to_string(lines.longLine()) + " is longer than " +
             std::to_string(kLongestLine) + " bytes, and a run counts no further";
  }
  // Only one of the two causes is given. Lines of *** in LF are this format's own separators with
  // the wrong ending, so they go before lines of %, which point to a fortune file only perhaps.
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
