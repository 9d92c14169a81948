/*
 * Turns a configuration and the counts of a collection survey into sentences for a person to read.
 * Both public functions return a list, empty when nothing stands out, in the order in which the
 * warnings are to be shown. Nothing here fails or prints: the caller adds the prefix and decides
 * on the outcome. The helpers append to the caller's list or build parts of a sentence.
 */
#include "run/check_warnings.h"

#include <utility>

#include "base/ascii.h"
#include "display/colour_table.h"
#include "text/text_lines.h"

namespace gagwit {
namespace {

constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";

// " (1, 2, 3, ...)": the first numbers of `sample`.
std::string numbers(const Sample& sample) {
  std::string text;
  for (std::uint64_t number : sample.first)
    text += (text.empty() ? "" : ", ") + std::to_string(number);
  if (sample.count > sample.first.size()) text += ", ...";
  return " (" + text + ")";
}

bool hasSpacesAround(std::string_view text) {
  return !text.empty() && (text.front() == ' ' || text.back() == ' ');
}

bool endsWithIgnoringCase(std::string_view text, std::string_view end) {
  // The size is compared first, as the unsigned subtraction would wrap for a text shorter than
  // `end`.
  return text.size() >= end.size() &&
         equalIgnoringAsciiCase(text.substr(text.size() - end.size()), end);
}

void warnOfColour(std::vector<std::string>& warnings, std::string_view line,
                  std::string_view colour) {
  // An empty colour is passed over, and so is a name that has a code in the table.
  if (colour.empty() || !colourCodeFor(colour).empty()) return;
  std::string text = "line " + std::string(line) + " names no colour of the table: \"" +
                     std::string(colour) + "\"";
  if (hasSpacesAround(colour)) text += ", with spaces around it";
  // Near names are joined by " or ". With none, the warning ends without a question: YELO gets
  // "did you mean YELLOW?", a name far from the table gets no guess.
  std::string near;
  for (std::string_view name : coloursNear(colour))
    near += (near.empty() ? "" : " or ") + std::string(name);
  warnings.push_back(near.empty() ? text : text + "; did you mean " + near + "?");
}

void warnOfNames(std::vector<std::string>& warnings, const JokeConfig& config) {
  const std::pair<const std::string*, const char*> names[] = {
      {&config.dataFile, "2"}, {&config.colourFile, "5"}, {&config.plainFile, "6"}};
  for (const auto& [name, line] : names) {
    if (hasSpacesAround(*name)) {
      warnings.push_back("line " + std::string(line) + " has spaces around the file name \"" +
                         *name + "\"; they are part of the name");
    }
  }
  // One sign is enough, and case does not count. A name with a space after its extension does not
  // match, but the loop above has already warned of that space.
  if (endsWithIgnoringCase(config.colourFile, ".asc") ||
      endsWithIgnoringCase(config.colourFile, ".txt") ||
      endsWithIgnoringCase(config.plainFile, ".ans")) {
    warnings.push_back(
        "lines 5 and 6 look swapped: line 5 names the colour file (.ans), line 6 the plain "
        "file (.asc)");
  }
}

}  // namespace

// Takes whole phrases, so that a verb can change along with its noun: "1 line looks", "2 lines
// look". Zero takes the plural.
std::string plural(std::uint64_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

std::vector<std::string> configurationWarnings(const JokeConfig& config) {
  std::vector<std::string> warnings;
  if (config.title.starts_with(kByteOrderMark)) {
    warnings.push_back(
        "the configuration starts with a byte-order mark, which becomes part of the title; save "
        "it without one");
  }
  // In the order of the file, so that index + 1 is the line number shown.
  const std::string* lines[] = {&config.title,      &config.dataFile,   &config.titleColour,
                                &config.jokeColour, &config.colourFile, &config.plainFile};
  for (std::size_t i = 0; i < std::size(lines); ++i) {
    // Lines are split at CR LF, so a bare LF stays inside the value and joins two intended lines
    // into one.
    if (lines[i]->find('\n') != std::string::npos) {
      warnings.push_back("line " + std::to_string(i + 1) +
                         " holds an LF line end: " + std::string(kLfAdvice));
    }
  }
  warnOfColour(warnings, "3 (the title's colour)", config.titleColour);
  warnOfColour(warnings, "4 (the jokes' colour)", config.jokeColour);
  warnOfNames(warnings, config);
  return warnings;
}

std::vector<std::string> collectionWarnings(const CollectionSurvey& survey) {
  std::vector<std::string> warnings;
  if (survey.textBefore() > 0) {
    warnings.push_back(plural(survey.textBefore(), "line", "lines") +
                       " of text before the first *** line, never shown");
  }
  if (survey.textAfter() > 0) {
    warnings.push_back(plural(survey.textAfter(), "line", "lines") +
                       " of text after the last *** line, never shown");
  }
  if (survey.nearSeparators().count > 0) {
    warnings.push_back(plural(survey.nearSeparators().count, "line looks", "lines look") +
                       " like a separator but is not exactly ***" +
                       numbers(survey.nearSeparators()) + "; it shows as a joke line");
  }
  if (survey.percentLines().count > 0) {
    warnings.push_back(
        plural(survey.percentLines().count, "line", "lines") + " of %" +
        numbers(survey.percentLines()) +
        " look like another program's separators; jokes stand between lines of exactly ***");
  }
  if (survey.lfLines().count > 0)
    warnings.push_back(std::string(kLfAdvice) + numbers(survey.lfLines()));
  // Zero means that no line was too long; line numbers start at 1.
  if (survey.longLine() > 0) {
    // Each separator beyond the long line would have closed one more joke. With five separators of
    // which three are reachable, a run sees two jokes instead of four, so two are lost.
    std::uint64_t lost = survey.separators() - survey.reachableSeparators();
    warnings.push_back("line " + std::to_string(survey.longLine()) + " is longer than " +
                       std::to_string(kLongestLine) + " bytes: a run counts no further, and " +
                       plural(lost, "joke", "jokes") + " after it cannot come up");
  }
  if (survey.tallJokes().count > 0) {
    warnings.push_back(plural(survey.tallJokes().count, "joke is", "jokes are") + " taller than " +
                       std::to_string(CollectionSurvey::kTallestJoke) +
                       " lines, too tall for one screen" + numbers(survey.tallJokes()));
  }
  if (survey.wideJokes().count > 0) {
    warnings.push_back(plural(survey.wideJokes().count, "joke has", "jokes have") +
                       " lines wider than " + std::to_string(CollectionSurvey::kWidestLine) +
                       " columns" + numbers(survey.wideJokes()));
  }
  return warnings;
}

}  // namespace gagwit
