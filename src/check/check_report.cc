/*
 * Takes a configuration through the steps of a run short of writing, and tells the result line by
 * line. CheckReport drives a RunSteps through the configuration, the joke data and the display
 * files, in that order, since each part uses names or counts the earlier ones found. Lines on the
 * files are written at once, while notes and warnings gather in findings_ until the end. A
 * RunFailure thrown by a step ends the sequence, and fail then writes what was gathered, the
 * failure's screen and its cause. phase_ says how far the check came, and decides which cause and
 * hint are given.
 */
#include "check/check_report.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "base/error_text.h"
#include "base/run_failure.h"
#include "check/check_display.h"
#include "check/check_rotation.h"
#include "check/check_shown_joke.h"
#include "check/check_survey.h"
#include "check/check_warnings.h"
#include "console/words.h"
#include "display/colour_table.h"
#include "display/display_rules.h"
#include "display/rotation_file.h"
#include "jokes/collection_survey.h"
#include "jokes/file_bytes_survey.h"
#include "jokes/joke_selection.h"
#include "os/paths.h"
#include "steps/failure_screen.h"
#include "steps/run_steps.h"
#include "text/file_names.h"
#include "text/shown_bytes.h"
#include "text/text_lines.h"

namespace gagwit {
namespace {

constexpr std::string_view kStartFolderHint =
    "names in the configuration are looked up from the folder a run starts in, not from the "
    "configuration's folder";

// `sequence` with ESC shown as such.
std::string shown(std::string_view sequence) {
  // The first byte is dropped unread and the word ESC put in its place, so a sequence that is not
  // empty must begin with ESC: the bytes ESC [0m come out as the text ESC[0m.
  if (sequence.empty()) return "no colour";
  return "ESC" + std::string(sequence.substr(1));
}

// One object makes one report, since its survey, findings and phase build up over the run and are
// not reset. It keeps references to the system and the output stream, which must outlive it.
class CheckReport {
 public:
  CheckReport(System& system, CheckOptions options, std::ostream& out)
      : system_(system),
        options_(options),
        steps_(system),
        output_(out),
        stream_(output_, false),
        screen_(stream_),
        out_(out) {}

  int run(const std::string& argumentText);

 private:
  void checkConfiguration();
  void checkData();
  void checkDisplayFiles();
  void lookForShownJokes();
  void reportDisplayName(std::string_view label, const std::string& configured,
                         const std::string& found, const std::optional<ShownJoke>& shown,
                         std::size_t lookedFor);
  void warnOfMixedPair();
  // A line of the report; names and lines from files in it are shown, never acted on.
  void report(std::string_view text) { out_ << shownBytes(text) << '\n'; }
  void take(Findings findings);
  void reportFindings();
  void reportMissing(std::string_view label, const std::string& name);
  std::string configCause(const RunFailure& failure);
  std::string causeOf(const RunFailure& failure);
  bool namesDisplayFile(const std::string& name) const {
    return name == steps_.plainName() || name == steps_.colourName();
  }
  std::string missingHint(const RunFailure& failure);
  std::string rotationAdvice(const std::string& name);
  int fail(const RunFailure& failure);

  System& system_;
  CheckOptions options_;
  RunSteps steps_;
  // output_, stream_ and screen_ are each built on the one before. Members are initialised in the
  // order they are declared, so these three must stay in this order.
  StreamOutput output_;
  ConsoleStream stream_;
  FailureScreen screen_;
  std::ostream& out_;
  RunPhase phase_ = RunPhase::kNoConfig;  // as a run's, for the same messages
  std::string argumentText_;
  std::uint64_t configLines_ = 0;  // the lines read, up to six
  bool configLf_ = false;          // whether one of them holds an LF
  // Filled by checkData; checkDisplayFiles then takes the count of jokes and the jokes found from
  // it, and causeOf explains a collection without jokes by it.
  CollectionSurvey survey_;
  FileBytesSurvey bytesSurvey_;
  Findings findings_;
  // The display files as found before the survey, which finds their jokes in the collection.
  std::optional<ShownJoke> plainShown_;
  std::optional<ShownJoke> colourShown_;
};

// Only a RunFailure is turned into a report of failure; any other exception passes through to the
// caller.
int CheckReport::run(const std::string& argumentText) {
  argumentText_ = argumentText;
  try {
    checkConfiguration();
    checkData();
    checkDisplayFiles();
  } catch (const RunFailure& failure) {
    return fail(failure);
  }
  reportFindings();
  // Ignored warnings were dropped in take, so a check that met no others passes even with
  // --strict. Notes do not count here and leave the status at 0.
  if (findings_.warnings.empty()) {
    report("A run would succeed.");
    return kCheckPasses;
  }
  report("A run would succeed, with the warnings above.");
  return options_.strict ? kCheckWarnings : kCheckPasses;
}

// Every finding must come through here, as this is the one place where --ignore is applied. Notes
// have no kind, so they are all kept.
void CheckReport::take(Findings findings) {
  for (std::string& note : findings.notes) findings_.notes.push_back(std::move(note));
  for (Warning& warning : findings.warnings) {
    bool ignored = std::find(options_.ignored.begin(), options_.ignored.end(), warning.kind) !=
                   options_.ignored.end();
    if (!ignored) findings_.warnings.push_back(std::move(warning));
  }
}

void CheckReport::reportFindings() {
  for (const std::string& note : findings_.notes) report("Note: " + note);
  for (const Warning& warning : findings_.warnings) {
    report("Warning: " + warning.text + " [" + std::string(warningName(warning.kind)) + "]");
  }
}

void CheckReport::checkConfiguration() {
  // The lines are counted, so that a configuration too short can be explained.
  steps_.readConfiguration(argumentText_, [this](std::string_view line) {
    ++configLines_;
    // Once set, the flag stays set. A line read up to CR LF holds an LF only where an LF stood
    // without its CR, which configCause gives as the likely reason for too few lines.
    configLf_ = configLf_ || line.find('\n') != std::string_view::npos;
  });
  const JokeConfig& config = steps_.config();
  report("Configuration file: " + argumentText_ + ", found as " + steps_.configName());
  report("Title colour: " + config.titleColour + ", " + shown(colourCodeFor(config.titleColour)));
  report("Joke colour: " + config.jokeColour + ", " + shown(colourCodeFor(config.jokeColour)));
  take(configurationFindings(config, familiesOf(options_.codes)));
}

void CheckReport::checkData() {
  // Set before the opening, so that a failure there is reported as one of the data file, with the
  // folder it was looked up from. Once the file is open, the phase moves on and a missing name is
  // taken for a display file's.
  phase_ = RunPhase::kNoDataFile;
  std::unique_ptr<ByteSource> source = steps_.openDataBytes();
  phase_ = RunPhase::kCountAndWrite;
  // The fingerprints and the code families must be given to survey_ before surveyCollection goes
  // through the bytes, or the survey would not know what to look for.
  lookForShownJokes();
  survey_.lookForCodes(familiesOf(options_.codes));
  surveyCollection(std::move(source), steps_.dataName(), survey_, bytesSurvey_);
  std::uint64_t jokes = steps_.jokesAmong(survey_.reachableSeparators());
  report("Joke data file: " + steps_.config().dataFile + ", found as " + steps_.dataName() + ": " +
         plural(jokes, "joke", "jokes"));
  take(collectionFindings(survey_, bytesSurvey_, steps_.dataName()));
}

void CheckReport::checkDisplayFiles() {
  // The same call as in lookForShownJokes, but not caught here: names that cannot be found now end
  // the check as a failure.
  steps_.findDisplayFiles();
  const JokeConfig& config = steps_.config();
  // The last argument is the place of the file's fingerprint in the list given to lookFor: 0 for
  // the plain file, 1 for the colour file.
  reportDisplayName("Colour display file", config.colourFile, steps_.colourName(), colourShown_, 1);
  reportDisplayName("Plain display file", config.plainFile, steps_.plainName(), plainShown_, 0);
  warnOfMixedPair();
  // Comes after the lines on both files, so that a failure from here on still leaves them in the
  // report.
  steps_.refuseUnsafeDisplayFiles(options_.noRepeat);
  take(checkDisplayWrites(system_, steps_, options_.noRepeat));
  if (options_.noRepeat) {
    // Jokes stand between separators, so there is one fewer of them: two separators hold one joke.
    // The count must be at least 1 here, as 0 would wrap round to a huge number.
    RotationReport rotation = checkRotation(system_, steps_, survey_.reachableSeparators() - 1);
    report(rotation.line);
    take(std::move(rotation.findings));
  }
}

// Reads the display files where they are there, for the survey to find the jokes they show:
// the plain file's first, then the colour file's. Where they cannot be found yet, the check of
// the display files says why later.
void CheckReport::lookForShownJokes() {
  try {
    steps_.findDisplayFiles();
  } catch (const RunFailure&) {
    // Leaves plainShown_ and colourShown_ empty, so the files' lines name no joke and
    // warnOfMixedPair returns at once.
    return;
  }
  plainShown_ = readShownJoke(system_, steps_.plainName(), false, steps_.config(), options_.codes);
  colourShown_ = readShownJoke(system_, steps_.colourName(), true, steps_.config(), options_.codes);
  // A file that is not there still takes its place, as 0, so that the colour file's joke stays
  // second: with no plain file and a colour fingerprint of 77, the list is 0, 77.
  survey_.lookFor(
      {plainShown_ ? plainShown_->fingerprint : 0, colourShown_ ? colourShown_->fingerprint : 0});
}

// The report's line on a display file, and on the joke it shows (`shown`, looked for as the
// survey's joke `lookedFor`).
void CheckReport::reportDisplayName(std::string_view label, const std::string& configured,
                                    const std::string& found, const std::optional<ShownJoke>& shown,
                                    std::size_t lookedFor) {
  FileStatus status;
  bool there = system_.linkStatus(found, status) == 0;
  std::string line =
      std::string(label) + ": " + configured +
      (there ? ", found as " + found : ", not there yet: a run creates it as " + found);
  // The size is tested first because the survey may hold no answer at this place.
  if (there && shown && lookedFor < survey_.found().size()) {
    line += shownJokeText(system_, *shown, survey_.found()[lookedFor]);
  }
  report(line);
}

// A pair whose files show different jokes, as a run cut short between its renames leaves it.
void CheckReport::warnOfMixedPair() {
  if (!plainShown_ || !colourShown_ || survey_.found().size() < 2) return;
  // The files agree when neither holds a bulletin, whatever their fingerprints, or when both do
  // and the fingerprints are equal. Bulletins with fingerprints 5 and 9 differ, and so do a
  // bulletin and a file that is none.
  if (plainShown_->bulletin == colourShown_->bulletin &&
      (!plainShown_->bulletin || plainShown_->fingerprint == colourShown_->fingerprint)) {
    return;
  }
  Findings mixed;
  mixed.warnings.push_back(
      {WarningKind::kMixedPair,
       "the two display files show different jokes: a run cut short left them so, or one was "
       "edited by hand; the next run writes both anew"});
  take(std::move(mixed));
}

// The line that names a file that is not there, and the folder it was looked up from.
void CheckReport::reportMissing(std::string_view label, const std::string& name) {
  // For an absolute name the folder plays no part, so it is left empty and the line ends at "not
  // found".
  std::string folder = isAbsolute(name) ? std::string() : system_.currentFolder();
  report(std::string(label) + ": " + name + ", not found" +
         (folder.empty() ? "" : " from the folder " + folder));
}

// For a name that finds nothing, where names are looked up, and where the name would have
// found its file, or a display file its folder.
std::string CheckReport::missingHint(const RunFailure& failure) {
  // Only a missing file gets a hint. A missing configuration gets its own words in configCause,
  // and steps_ has no configuration to ask for names then.
  if (failure.error != ENOENT || phase_ == RunPhase::kNoConfig) return {};
  std::string hint = "; " + std::string(kStartFolderHint);
  bool data = phase_ == RunPhase::kNoDataFile;
  const std::string& configured =
      data ? steps_.config().dataFile : steps_.asConfigured(failure.name);
  std::string configFolder = folderOf(steps_.configName());
  // With no folder in the configuration's name, its folder is the start folder, so a look there
  // would find nothing new. The names are joined without a separator below, so configFolder has to
  // end in one.
  if (configFolder.empty() || isAbsolute(configured)) return hint;
  // A look that fails is said, not thrown past the report.
  std::string beside = configFolder + configured;
  try {
    beside = resolveName(system_, beside);
    // The data file must itself be there, but a run creates a display file, so for that its folder
    // is enough.
    bool found = data ? fileType(system_, beside) == FileType::kRegular
                      : fileType(system_, folderOf(beside)) == FileType::kFolder;
    return found ? hint + "; from the configuration's folder it would be " + beside : hint;
  } catch (const RunFailure& look) {
    // Uses causeOf and not missingHint, so a look that fails cannot set off another look.
    return hint + "; from the configuration's folder, " + look.name +
           " cannot be looked at: " + causeOf(look);
  }
}

std::string CheckReport::configCause(const RunFailure& failure) {
  if (failure.kind == RunFailure::Kind::kOpenFailed && failure.error == ENOENT)
    return causeOf(failure) + "; a run looks the name up from the folder it starts in";
  // Everything but a file that ended too soon has the same cause here as later in a run.
  if (failure.kind != RunFailure::Kind::kEndOfFile) return causeOf(failure);
  std::string cause =
      plural(configLines_, "line", "lines") + "; a configuration has six lines ending in CR LF";
  return configLf_ ? cause + "; the lines end in LF only: " + std::string(kLfAdvice) : cause;
}

// Goes by the failure's kind first, then by its reason text, then by its error number; a failure
// with neither reason nor number is a file of the wrong type.
std::string CheckReport::causeOf(const RunFailure& failure) {
  using Kind = RunFailure::Kind;
  switch (failure.kind) {
    case Kind::kLineTooLong:
      return "a line is longer than " + std::to_string(kLongestLine) + " bytes";
    case Kind::kNoJokes:
      return noJokesCause(survey_, bytesSurvey_, steps_.dataName());
    case Kind::kSameDisplayFile:
      if (!namesDisplayFile(failure.name)) {
        return "a run writes " + steps_.asConfigured(failure.name) +
               " beside the display files, and it is one of them";
      }
      return "lines 5 and 6 of the configuration name one file";
    case Kind::kDisplayIsInput:
      if (!namesDisplayFile(failure.name)) {
        return "a run writes " + steps_.asConfigured(failure.name) +
               " beside the display files, and it is the configuration or the joke data file";
      }
      return "lines 5 and 6 must not name the configuration or the joke data file";
    default:
      if (failure.reason == kUnrotatable)
        return failure.reason + "; " + std::string(kUnrotatableAdvice);
      if (failure.reason == kNotARotationFile)
        return failure.reason + "; " + std::string(kNotARotationFileAdvice);
      // Compared by its beginning, unlike the two reasons above, so text after it does not hide
      // the advice.
      if (failure.reason.starts_with(kCannotLock)) {
        return failure.reason + "; " + std::string(kCannotLockAdvice);
      }
      if (!failure.reason.empty()) return failure.reason;
      if (failure.error == EACCES || failure.error == EPERM) {
        // An EACCES on joke.ans gets no advice, as that is no rotation file, and falls through to
        // the plain error text, "Permission denied".
        if (std::string advice = rotationAdvice(failure.name); !advice.empty()) {
          return errorText(failure.error) + "; " + advice;
        }
      }
      return failure.error != 0 ? errorText(failure.error) : "not a regular file";
  }
}

// For a rotation file `name` that this account may not read or replace: whose it is, and what to
// do; empty for any other file, or one that cannot be looked at.
std::string CheckReport::rotationAdvice(const std::string& name) {
  // The rotation file's name is made from the plain file's, so before that is known no name can
  // match.
  if (steps_.plainName().empty() || name != rotationFileName(steps_.plainName())) return {};
  FileStatus status;
  try {
    status = statusOf(system_, holdName(system_, name));
  } catch (const RunFailure&) {
    return {};
  }
  if (status.type != FileType::kRegular) return {};
  // The mask leaves at most four octal digits, so the text and its closing null fit; mode 600 is
  // shown as 0600.
  char mode[8];
  std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status.mode & 07777));
  return "it is user " + std::to_string(status.owner) + "'s, mode " + mode +
         ": give it to the account that runs the job (chown), or remove it, and a run begins a "
         "new cycle";
}

// The order is fixed: the missing name, then the findings so far, then the message a run would
// show, and the verdict as the last line.
int CheckReport::fail(const RunFailure& failure) {
  bool missing = failure.kind == RunFailure::Kind::kOpenFailed && failure.error == ENOENT;
  if (missing && phase_ == RunPhase::kNoConfig) reportMissing("Configuration file", argumentText_);
  if (missing && phase_ == RunPhase::kNoDataFile) {
    reportMissing("Joke data file", steps_.config().dataFile);
  }
  reportFindings();
  screen_.showFailure(phase_, steps_.asConfigured(failure), argumentText_);
  std::string cause = phase_ == RunPhase::kNoConfig ? configCause(failure)
                                                    : causeOf(failure) + missingHint(failure);
  report("A run would fail: " + cause + ".");
  return kCheckFails;
}

}  // namespace

int reportCheck(const std::string& argumentText, CheckOptions options, System& system,
                std::ostream& out) {
  // A new CheckReport for each call, so nothing carries over from one check to the next.
  int status = CheckReport(system, options, out).run(argumentText);
  out.flush();
  return status;
}

}  // namespace gagwit
