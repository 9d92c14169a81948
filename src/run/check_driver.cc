/*
 * Rehearses a run without writing: it reads the configuration, surveys the joke data, then finds
 * the display files and asks whether they could be written. runCheckProgram sets up the console,
 * runCheck answers the options, and Check::run takes the three steps in that order, since the
 * later ones use the configuration read by the first. A step that cannot go on throws a
 * RunFailure; run catches it and fail() words it according to phase_. Warnings gather in warnings_
 * and are printed just before the verdict.
 */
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
#include "run/run_steps.h"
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
// The step under way when a RunFailure is thrown. The failure does not say this itself, and fail()
// needs it to choose the message a run would show.
enum class CheckPhase { kConfig, kData, kDisplay };

// `sequence` with ESC shown as such.
std::string shown(std::string_view sequence) {
  // Has to come first: substr(1) throws on an empty view. Otherwise the first byte is replaced by
  // the word, so yellow's code appears as ESC[1;33;40m.
  if (sequence.empty()) return "no colour";
  return "ESC" + std::string(sequence.substr(1));
}

// Good for one run: the line count, survey_ and warnings_ add up and are not reset.
class Check {
 public:
  // screen_ gets the same stream twice, so the messages a run would show as errors land in the
  // report too. stream_ is declared before screen_ and is therefore built first.
  Check(System& system, std::ostream& out)
      : system_(system),
        steps_(system),
        stream_(out, false),
        screen_(stream_, stream_),
        out_(out) {}

  int run(std::string_view tail);

 private:
  void checkConfiguration();
  void checkData();
  void surveyLines(TextLineReader& reader);
  void checkDisplayFiles();
  void checkWritable(const std::string& name);
  void warnOfLeftovers(const std::string& target, const std::string& name);
  void report(std::string_view text) { out_ << text << '\n'; }
  void warn(std::string text) { warnings_.push_back(std::move(text)); }
  std::string configCause(const RunFailure& failure);
  std::string causeOf(const RunFailure& failure);
  int fail(const RunFailure& failure);

  System& system_;
  RunSteps steps_;
  ConsoleStream stream_;
  ConsoleScreen screen_;
  std::ostream& out_;
  CheckPhase phase_ = CheckPhase::kConfig;
  std::string argumentText_;
  std::uint64_t configLines_ = 0;  // the lines read, up to six
  bool configLf_ = false;          // whether one of them holds an LF
  // A member rather than a local of checkData, because causeOf reads it after the exception has
  // left that method.
  CollectionSurvey survey_;
  std::vector<std::string> warnings_;
};

int Check::run(std::string_view tail) {
  argumentText_ = argumentText(tail);
  if (argumentText_.empty()) {
    out_ << kUsage;
    return kCheckUsage;
  }
  // Warnings collected before a failure are not lost: fail() prints them itself.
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
  // The lines are counted, so that a configuration too short can be explained.
  steps_.readConfiguration(argumentText_, [this](std::string_view line) {
    ++configLines_;
    // Lines end at CR LF, so a file with bare LF ends arrives as a single line holding LFs. The
    // flag lets configCause add the advice on line ends.
    configLf_ = configLf_ || line.find('\n') != std::string_view::npos;
  });
  const JokeConfig& config = steps_.config();
  report("Configuration file: " + argumentText_ + ", found as " + steps_.configName());
  report("Title colour: " + config.titleColour + ", " + shown(colourCodeFor(config.titleColour)));
  report("Joke colour: " + config.jokeColour + ", " + shown(colourCodeFor(config.jokeColour)));
  for (std::string& warning : configurationWarnings(config)) warn(std::move(warning));
}

void Check::checkData() {
  // Set before the file is opened, so that a failure to open it is already reported as one of the
  // data file.
  phase_ = CheckPhase::kData;
  TextLineReader reader = steps_.openData();
  surveyLines(reader);
  std::uint64_t separators = survey_.reachableSeparators();
  const std::string& configured = steps_.config().dataFile;
  // Jokes stand between separators, so n separators hold n - 1 jokes: three give two. Fewer than
  // two hold none, and stopping here also keeps the unsigned subtraction below from wrapping at
  // zero.
  if (separators < 2) throw RunFailure{RunFailure::Kind::kNoJokes, configured};
  report("Joke data file: " + configured + ", found as " + steps_.dataName() + ": " +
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
        // nextLine gave up inside the line, so the rest must be skipped before reading on. Going
        // on at all lets the survey count the jokes that a run would not reach.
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
  steps_.findDisplayFiles();
  const JokeConfig& config = steps_.config();
  report("Colour display file: " + config.colourFile + ", found as " + steps_.colourName());
  report("Plain display file: " + config.plainFile + ", found as " + steps_.plainName());
  // Comes after the names are reported, so the report shows what was found even when it is
  // refused, and before the write checks, so a clash of names is the failure shown.
  steps_.refuseUnsafeDisplayFiles();
  // The plain file goes first: when neither file can be written, it is the one named.
  checkWritable(steps_.plainName());
  checkWritable(steps_.colourName());
}

// Whether a run could write the display file `name` (as found): replace it through a new file
// in its folder, or write it in place, as the replacement would.
void Check::checkWritable(const std::string& name) {
  if (Error error = unusableNameError(name)) {
    throw RunFailure{RunFailure::Kind::kCreateFailed, name, error};
  }
  // The checks apply to the file at the end of the links, but failures and warnings keep `name`,
  // which asConfigured can turn back into the configured spelling.
  std::string target = followLinks(system_, name);
  FileType type = fileType(system_, target);
  bool stuck = type == FileType::kRegular && stickyRefuses(system_, target);
  bool replaceable = (type == FileType::kRegular || type == FileType::kMissing) && !stuck;
  // The folder matters just when a new file would be put there. For other types, or a file the
  // sticky check refuses, writeWayFor gets 0 and decides from `type` and `stuck`.
  Error folderError = replaceable ? system_.writable(folderOf(target)) : 0;
  WritePlan plan = writeWayFor(type, folderError, stuck);
  Error error = plan.refusal;
  // In-place writing depends on the file itself, so its own answer replaces the plan's refusal.
  if (plan.way == WriteWay::kInPlace) error = system_.writable(target);
  if (error != 0) throw RunFailure{RunFailure::Kind::kCreateFailed, name, error};
  if (replaceable) warnOfLeftovers(target, name);
  // Not a failure, since a run would wait for the other one.
  if (replaceable && anotherRunWrites(system_, target)) {
    warn("another run is writing " + steps_.asConfigured(name) +
         " now; a run waits up to 60 seconds for it to finish");
  }
}

void Check::warnOfLeftovers(const std::string& target, const std::string& name) {
  std::size_t left = spareFilesOf(system_, target, name).size();
  const std::string& configured = steps_.asConfigured(name);
  if (left > 0) {
    warn(plural(left, "file", "files") + " beside " + configured +
         " left by runs that ended before their cleanup; a later run removes them once they are "
         "an hour old");
  }
}

std::string Check::configCause(const RunFailure& failure) {
  // kEndOfFile means that the lines ran out before the sixth, so the count explains it: "5 lines;
  // a configuration has six lines ending in CR LF".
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
      // A ready-made reason wins over the error code. With neither of them, what is left to say is
      // that the file is not a regular one.
      if (!failure.reason.empty()) return failure.reason;
      return failure.error != 0 ? errorText(failure.error) : "not a regular file";
  }
}

int Check::fail(const RunFailure& failure) {
  for (const std::string& warning : warnings_) report("Warning: " + warning);
  std::string cause;
  switch (phase_) {
    case CheckPhase::kConfig:
      // The run's message is the same for every failure in this phase, even "File Not Found!" for
      // a file that is merely too short. The cause line printed below gives the real difference.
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
    case CheckPhase::kDisplay:
      // The failure carries the name as found; asConfigured restores the configured one, which a
      // run's message uses.
      screen_.showRunFailure(steps_.asConfigured(failure));
      cause = causeOf(failure);
      break;
  }
  report("A run would fail: " + cause + ".");
  return kCheckFails;
}

}  // namespace

int runCheck(std::span<const char* const> arguments, System& system, std::ostream& out) {
  // An option counts when it is the sole argument; otherwise all the words go to commandTail. The
  // usage text gives status 0 here but kCheckUsage when no configuration is named.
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
  // With argc 0 or 1 the span stays empty, which leads to the usage text and status 2.
  if (argc > 1) arguments = {argv + 1, static_cast<std::size_t>(argc - 1)};
  return runCheck(arguments, system, out);
}

}  // namespace gagwit
