#include "run/check_driver.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/ascii.h"
#include "base/error_text.h"
#include "base/run_failure.h"
#include "display/colour_table.h"
#include "display/display_files.h"
#include "display/spare_files.h"
#include "jokes/collection_survey.h"
#include "os/paths.h"
#include "run/argument_text.h"
#include "run/console_output.h"
#include "run/console_screen.h"
#include "text/file_names.h"
#include "text/joke_config.h"
#include "text/text_lines.h"

namespace gagwit {
namespace {

constexpr std::string_view kUsage =
    "Usage: gagwit-check CONFIG\n"
    "Checks the gagwit configuration CONFIG as a run of gagwit reads it, without writing\n"
    "anything: the configuration, the joke data file and the display files, and what a\n"
    "caller would see of the jokes.\n"
    "\n"
    "Exit status: 0 when a run would succeed, warnings or not; 1 when it would fail;\n"
    "2 when no configuration is named.\n";
constexpr std::string_view kVersion = "gagwit-check (Gagwit) 2.0\n";
constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";
constexpr std::string_view kLfAdvice =
    "the lines end in LF only; convert the file to CR LF line ends, for example with unix2dos";

enum class CheckPhase { kConfig, kData, kDisplay };

// A run's failure as the check finds it: the run's message comes from the failure, `cause`
// says why in a sysop's words.
struct CheckFailure {
  RunFailure failure;
  std::string cause;
};

std::string plural(std::uint64_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// " (1, 2, 3, ...)": the first numbers of `sample`.
std::string numbers(const Sample& sample) {
  std::string text;
  for (std::uint64_t number : sample.first)
    text += (text.empty() ? "" : ", ") + std::to_string(number);
  if (sample.count > sample.first.size()) text += ", ...";
  return " (" + text + ")";
}

// `sequence` with ESC shown as such.
std::string shown(std::string_view sequence) {
  if (sequence.empty()) return "no colour";
  return "ESC" + std::string(sequence.substr(1));
}

bool hasSpacesAround(std::string_view text) {
  return !text.empty() && (text.front() == ' ' || text.back() == ' ');
}

bool endsWithIgnoringCase(std::string_view text, std::string_view end) {
  return text.size() >= end.size() &&
         equalIgnoringAsciiCase(text.substr(text.size() - end.size()), end);
}

class Check {
 public:
  Check(System& system, std::ostream& out)
      : system_(system), stream_(out, false), screen_(stream_, stream_), out_(out) {}

  int run(std::string_view tail);

 private:
  void checkConfiguration();
  void checkData();
  void surveyLines(TextLineReader& reader);
  void checkDisplayFiles();
  void checkWritable(const std::string& name, const std::string& configured);
  void warnOfColour(std::string_view line, std::string_view colour);
  void warnOfNames();
  void warnOfSurvey();
  void warnOfLeftovers(const std::string& name, const std::string& configured);
  void report(std::string_view text) { out_ << text << '\n'; }
  void warn(std::string text) { warnings_.push_back(std::move(text)); }
  std::string configCause(const RunFailure& failure);
  std::string causeOf(const RunFailure& failure);
  int fail(const RunFailure& failure);

  System& system_;
  ConsoleStream stream_;
  ConsoleScreen screen_;
  std::ostream& out_;
  CheckPhase phase_ = CheckPhase::kConfig;
  std::string argumentText_;
  std::string configName_;
  JokeConfig config_;
  std::string dataName_;
  std::string plainName_;  // as found by resolveName
  std::string colourName_;
  CollectionSurvey survey_;
  std::vector<std::string> warnings_;
};

int Check::run(std::string_view tail) {
  argumentText_ = argumentText(tail);
  if (argumentText_.empty()) {
    out_ << kUsage;
    return kCheckUsage;
  }
  try {
    checkConfiguration();
    checkData();
    checkDisplayFiles();
  } catch (const RunFailure& failure) {
    return fail(failure);
  }
  for (const std::string& warning : warnings_) report("Warning: " + warning);
  report(warnings_.empty() ? "A run would succeed."
                           : "A run would succeed, with the warnings above.");
  return kCheckPasses;
}

void Check::checkConfiguration() {
  configName_ = resolveName(system_, argumentText_);
  TextLineReader reader = TextLineReader::open(system_, configName_);
  config_ = readConfig(reader);
  report("Configuration file: " + argumentText_ + ", found as " + configName_);
  if (config_.title.starts_with(kByteOrderMark)) {
    warn(
        "the configuration starts with a byte-order mark, which becomes part of the title; save "
        "it without one");
  }
  const std::string* lines[] = {&config_.title,      &config_.dataFile,   &config_.titleColour,
                                &config_.jokeColour, &config_.colourFile, &config_.plainFile};
  for (std::size_t i = 0; i < std::size(lines); ++i) {
    if (lines[i]->find('\n') != std::string::npos) {
      warn("line " + std::to_string(i + 1) + " holds an LF line end: " + std::string(kLfAdvice));
    }
  }
  warnOfColour("3 (the title's colour)", config_.titleColour);
  warnOfColour("4 (the jokes' colour)", config_.jokeColour);
  report("Title colour: " + config_.titleColour + ", " + shown(colourCodeFor(config_.titleColour)));
  report("Joke colour: " + config_.jokeColour + ", " + shown(colourCodeFor(config_.jokeColour)));
  warnOfNames();
}

void Check::warnOfColour(std::string_view line, std::string_view colour) {
  if (colour.empty() || !colourCodeFor(colour).empty()) return;
  std::string text = "line " + std::string(line) + " names no colour of the table: \"" +
                     std::string(colour) + "\"";
  if (hasSpacesAround(colour)) text += ", with spaces around it";
  std::string near;
  for (std::string_view name : coloursNear(colour))
    near += (near.empty() ? "" : " or ") + std::string(name);
  warn(near.empty() ? text : text + "; did you mean " + near + "?");
}

void Check::warnOfNames() {
  const std::pair<const std::string*, const char*> names[] = {
      {&config_.dataFile, "2"}, {&config_.colourFile, "5"}, {&config_.plainFile, "6"}};
  for (const auto& [name, line] : names) {
    if (hasSpacesAround(*name)) {
      warn("line " + std::string(line) + " has spaces around the file name \"" + *name +
           "\"; they are part of the name");
    }
  }
  if (endsWithIgnoringCase(config_.colourFile, ".asc") ||
      endsWithIgnoringCase(config_.colourFile, ".txt") ||
      endsWithIgnoringCase(config_.plainFile, ".ans")) {
    warn(
        "lines 5 and 6 look swapped: line 5 names the colour file (.ans), line 6 the plain "
        "file (.asc)");
  }
}

void Check::checkData() {
  phase_ = CheckPhase::kData;
  dataName_ = resolveName(system_, config_.dataFile);
  TextLineReader reader = TextLineReader::open(system_, dataName_, InputKind::kRegularFile);
  surveyLines(reader);
  std::uint64_t separators = survey_.reachableSeparators();
  if (separators < 2) throw RunFailure{RunFailure::Kind::kNoJokes, config_.dataFile};
  report("Joke data file: " + config_.dataFile + ", found as " + dataName_ + ": " +
         plural(separators - 1, "joke", "jokes"));
  warnOfSurvey();
}

// Reads every line of the collection, on past lines too long for a run.
void Check::surveyLines(TextLineReader& reader) {
  for (;;) {
    try {
      for (;;) survey_.addLine(reader.readLine());
    } catch (const RunFailure& failure) {
      if (failure.kind == RunFailure::Kind::kEndOfFile) return;
      if (failure.kind != RunFailure::Kind::kLineTooLong) throw;
      survey_.addLongLine();
      reader.skipRestOfLine();
    }
  }
}

void Check::warnOfSurvey() {
  const CollectionSurvey& survey = survey_;
  if (survey.textBefore() > 0) {
    warn(plural(survey.textBefore(), "line", "lines") +
         " of text before the first *** line, never shown");
  }
  if (survey.textAfter() > 0) {
    warn(plural(survey.textAfter(), "line", "lines") +
         " of text after the last *** line, never shown");
  }
  if (survey.nearSeparators().count > 0) {
    warn(plural(survey.nearSeparators().count, "line looks", "lines look") +
         " like a separator but is not exactly ***" + numbers(survey.nearSeparators()) +
         "; it shows as a joke line");
  }
  if (survey.percentLines().count > 0) {
    warn(plural(survey.percentLines().count, "line", "lines") + " of %" +
         numbers(survey.percentLines()) +
         " look like another program's separators; jokes stand between lines of exactly ***");
  }
  if (survey.lfLines().count > 0) warn(std::string(kLfAdvice) + numbers(survey.lfLines()));
  if (survey.longLine() > 0) {
    std::uint64_t lost = survey.separators() - survey.reachableSeparators();
    warn("line " + std::to_string(survey.longLine()) + " is longer than " +
         std::to_string(kLongestLine) + " bytes: a run counts no further, and " +
         plural(lost, "joke", "jokes") + " after it cannot come up");
  }
  if (survey.tallJokes().count > 0) {
    warn(plural(survey.tallJokes().count, "joke is", "jokes are") + " taller than " +
         std::to_string(CollectionSurvey::kTallestJoke) + " lines, too tall for one screen" +
         numbers(survey.tallJokes()));
  }
  if (survey.wideJokes().count > 0) {
    warn(plural(survey.wideJokes().count, "joke has", "jokes have") + " lines wider than " +
         std::to_string(CollectionSurvey::kWidestLine) + " columns" + numbers(survey.wideJokes()));
  }
}

void Check::checkDisplayFiles() {
  phase_ = CheckPhase::kDisplay;
  plainName_ = resolveName(system_, config_.plainFile);
  colourName_ = resolveName(system_, config_.colourFile);
  report("Colour display file: " + config_.colourFile + ", found as " + colourName_);
  report("Plain display file: " + config_.plainFile + ", found as " + plainName_);
  refuseUnsafeDisplayNames(system_, plainName_, colourName_, {configName_, dataName_});
  checkWritable(plainName_, config_.plainFile);
  checkWritable(colourName_, config_.colourFile);
}

// Whether a run could write the display file `name` (named `configured` in the configuration):
// replace it through a new file in its folder, or write it in place.
void Check::checkWritable(const std::string& name, const std::string& configured) {
  std::string target = followLinks(system_, name);
  FileKind kind = fileKind(system_, target);
  std::string folder = folderOf(target);
  Error error = kind == FileKind::kOther ? system_.writable(target) : system_.writable(folder);
  if (error != 0 && kind == FileKind::kRegular && system_.writable(target) == 0) error = 0;
  if (target.empty() || folder.size() == target.size()) error = target.empty() ? ENOENT : EISDIR;
  if (error != 0) throw RunFailure{RunFailure::Kind::kCreateFailed, configured, error};
  if (kind == FileKind::kRegular || kind == FileKind::kMissing) warnOfLeftovers(target, configured);
}

void Check::warnOfLeftovers(const std::string& target, const std::string& configured) {
  std::string folder = folderOf(target);
  std::vector<std::string> entries;
  if (system_.listFolder(folder, entries) != 0) return;
  std::uint64_t left = 0;
  for (const std::string& entry : entries)
    left += spareFileOwner(entry, target.substr(folder.size())) ? 1 : 0;
  if (left > 0) {
    warn(plural(left, "file", "files") + " beside " + configured +
         " left by runs that ended before their cleanup; a later run removes them once they are "
         "an hour old");
  }
}

std::string Check::configCause(const RunFailure& failure) {
  if (failure.kind != RunFailure::Kind::kEndOfFile) return causeOf(failure);
  TextLineReader reader = TextLineReader::open(system_, configName_);
  std::uint64_t lines = 0;
  bool lf = false;
  try {
    for (; lines < 6; ++lines) lf = reader.readLine().find('\n') != std::string_view::npos || lf;
  } catch (const RunFailure&) {
  }
  std::string cause =
      plural(lines, "line", "lines") + "; a configuration has six lines ending in CR LF";
  return lf ? cause + "; " + std::string(kLfAdvice) : cause;
}

std::string Check::causeOf(const RunFailure& failure) {
  using Kind = RunFailure::Kind;
  switch (failure.kind) {
    case Kind::kLineTooLong:
      return "a line is longer than " + std::to_string(kLongestLine) + " bytes";
    case Kind::kNoJokes: {
      std::string cause =
          plural(survey_.reachableSeparators(), "separator line", "separator lines") +
          "; jokes stand between lines of exactly ***";
      if (survey_.percentLines().count > 0)
        cause += "; lines of % look like another program's separators";
      return cause;
    }
    case Kind::kSameDisplayFile:
      return "lines 5 and 6 of the configuration name one file";
    case Kind::kDisplayIsInput:
      return "lines 5 and 6 must not name the configuration or the joke data file";
    default:
      return failure.error != 0 ? errorText(failure.error) : "not a regular file";
  }
}

int Check::fail(const RunFailure& failure) {
  for (const std::string& warning : warnings_) report("Warning: " + warning);
  std::string cause;
  switch (phase_) {
    case CheckPhase::kConfig:
      screen_.showConfigFailure(argumentText_);
      cause = configCause(failure);
      break;
    case CheckPhase::kData:
      if (failure.kind == RunFailure::Kind::kOpenFailed) {
        screen_.showDataFailure();
      } else {
        screen_.showRunFailure(failure);
      }
      cause = causeOf(failure);
      break;
    case CheckPhase::kDisplay: {
      RunFailure named = failure;  // a display file named as the configuration names it
      if (named.name == plainName_) named.name = config_.plainFile;
      if (named.name == colourName_) named.name = config_.colourFile;
      screen_.showRunFailure(named);
      cause = causeOf(failure);
      break;
    }
  }
  report("A run would fail: " + cause + ".");
  return kCheckFails;
}

}  // namespace

int runCheck(std::span<const char* const> arguments, System& system, std::ostream& out) {
  if (arguments.size() == 1 && std::string_view(arguments[0]) == "--help") {
    out << kUsage;
    return kCheckPasses;
  }
  if (arguments.size() == 1 && std::string_view(arguments[0]) == "--version") {
    out << kVersion;
    return kCheckPasses;
  }
  int status = Check(system, out).run(commandTail(arguments));
  out.flush();
  return status;
}

int runCheckProgram(int argc, const char* const* argv) {
  System& system = realSystem();
  system.prepareProcess();
  ConsoleBuffer buffer(system, 1);
  std::ostream out(&buffer);
  std::span<const char* const> arguments;
  if (argc > 1) arguments = {argv + 1, static_cast<std::size_t>(argc - 1)};
  return runCheck(arguments, system, out);
}

}  // namespace gagwit
