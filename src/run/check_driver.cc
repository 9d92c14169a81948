#include "run/check_driver.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/error_text.h"
#include "base/run_failure.h"
#include "display/colour_table.h"
#include "display/display_files.h"
#include "display/replacement_set.h"
#include "display/spare_files.h"
#include "jokes/collection_survey.h"
#include "os/paths.h"
#include "run/argument_text.h"
#include "run/check_warnings.h"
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
enum class CheckPhase { kConfig, kData, kDisplay };

// `sequence` with ESC shown as such.
std::string shown(std::string_view sequence) {
  if (sequence.empty()) return "no colour";
  return "ESC" + std::string(sequence.substr(1));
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
  std::uint64_t configLines_ = 0;  // the lines read, up to six
  bool configLf_ = false;          // whether one of them holds an LF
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
  // Counted, so that a configuration too short can be explained.
  config_ = readConfig(reader, [this](std::string_view line) {
    ++configLines_;
    configLf_ = configLf_ || line.find('\n') != std::string_view::npos;
  });
  report("Configuration file: " + argumentText_ + ", found as " + configName_);
  report("Title colour: " + config_.titleColour + ", " + shown(colourCodeFor(config_.titleColour)));
  report("Joke colour: " + config_.jokeColour + ", " + shown(colourCodeFor(config_.jokeColour)));
  for (std::string& warning : configurationWarnings(config_)) warn(std::move(warning));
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
  for (std::string& warning : collectionWarnings(survey_)) warn(std::move(warning));
}

// Reads every line of the collection, on past lines too long for a run.
void Check::surveyLines(TextLineReader& reader) {
  for (;;) {
    std::string_view line;
    switch (reader.nextLine(line)) {
      case LineRead::kLine:
        survey_.addLine(line);
        break;
      case LineRead::kTooLong:
        survey_.addLongLine();
        reader.skipRestOfLine();
        break;
      case LineRead::kEndOfFile:
        return;
    }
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
  if (Error error = unusableNameError(name)) {
    throw RunFailure{RunFailure::Kind::kCreateFailed, configured, error};
  }
  std::string target = followLinks(system_, name);
  FileKind kind = fileKind(system_, target);
  // A device is written in place; a file through a new one in its folder, or in place when the
  // folder takes no new file but the file itself is writable.
  Error error = system_.writable(kind == FileKind::kOther ? target : folderOf(target));
  if (error != 0 && kind == FileKind::kRegular && system_.writable(target) == 0) error = 0;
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
  std::string cause =
      plural(configLines_, "line", "lines") + "; a configuration has six lines ending in CR LF";
  return configLf_ ? cause + "; " + std::string(kLfAdvice) : cause;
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
