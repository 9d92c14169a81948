#include "run/run_driver.h"

#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/run_failure.h"
#include "console/argument_text.h"
#include "console/console_output.h"
#include "console/program_options.h"
#include "display/display_files.h"
#include "display/interrupt_cleanup.h"
#include "display/rotation_file.h"
#include "jokes/joke_selection.h"
#include "jokes/rotation.h"
#include "steps/run_steps.h"
#include "text/text_lines.h"

namespace gagwit {
namespace {

class RunDriver {
 public:
  RunDriver(ConsoleScreen& screen, const JokeChooser& chooseJoke, System& system,
            RunOptions options)
      : screen_(screen),
        chooseJoke_(chooseJoke),
        system_(system),
        options_(options),
        steps_(system) {}

  int run(std::string_view commandTail);

 private:
  void readConfigPhase();
  void openDataPhase();
  void countingPhase();
  void writingPhase();
  std::uint64_t rotatedJoke(DisplayFilePair& pair);

  int onFailure(const RunFailure& failure);
  int finish(int status);

  ConsoleScreen& screen_;
  const JokeChooser& chooseJoke_;
  System& system_;
  RunOptions options_;
  RunSteps steps_;
  // Stays kNone until readConfigPhase() starts.
  RunPhase phase_ = RunPhase::kNone;
  std::string argumentText_;
  std::optional<TextLineReader> data_;
  std::optional<SourceStamp> dataStamp_;  // the data file as it was counted
  // Jokes lie between separators, so there is one joke fewer: 6 separators make 5 jokes.
  std::uint64_t separators_ = 0;
  Checkpoints checkpoints_;
};

int RunDriver::run(std::string_view commandTail) {
  argumentText_ = argumentText(commandTail);
  if (argumentText_.empty()) {
    screen_.showUsage();
    return finish(kExitUsage);
  }
  screen_.showBanner();
  // A run ended by a signal never gets to finish(), so the bytes that reset the console are handed
  // over before the phases begin.
  InterruptCleanup::setFarewell(screen_.exitBytes());
  try {
    readConfigPhase();
    openDataPhase();
    countingPhase();
    writingPhase();
  } catch (const RunFailure& failure) {
    return finish(onFailure(failure));
  }
  return finish(kExitSuccess);
}

// The one handler of a run's failures: what a failure means is the phase's to say.
int RunDriver::onFailure(const RunFailure& failure) {
  screen_.failures().showFailure(phase_, steps_.asConfigured(failure), argumentText_);
  return kExitFailure;
}

int RunDriver::finish(int status) {
  screen_.resetConsole();
  return status;
}

void RunDriver::readConfigPhase() {
  phase_ = RunPhase::kNoConfig;
  steps_.readConfiguration(argumentText_);
}

void RunDriver::openDataPhase() {
  phase_ = RunPhase::kNoDataFile;
  data_.emplace(steps_.openData());
  // Compared again after the reopening in writingPhase(). Without a stamp here the checkpoints go
  // unused, as two empty stamps would compare equal.
  dataStamp_ = data_->stamp();
}

void RunDriver::countingPhase() {
  phase_ = RunPhase::kCountAndWrite;
  checkpoints_ = Checkpoints(dataStamp_ ? dataStamp_->size : 0);
  // The same pass fills the checkpoints, which writing may use later to find its joke.
  separators_ = countSeparators(*data_, &checkpoints_).separators;
}

void RunDriver::writingPhase() {
  steps_.jokesAmong(separators_);
  steps_.findDisplayFiles();
  steps_.refuseUnsafeDisplayFiles(options_.noRepeat);
  steps_.rewindData(*data_);
  // The checkpoints hold for the file counted only: one changed since is read from its start.
  bool sameFile = dataStamp_ && data_->stamp() == dataStamp_;
  DisplayFilePair pair = DisplayFilePair::create(steps_.plainName(), steps_.colourName(), system_,
                                                 steps_.displayPlaces(), steps_.inputIdentities());
  std::uint64_t joke = options_.noRepeat ? rotatedJoke(pair) : chooseJoke_(separators_);
  writeDisplayFiles(steps_.config(), *data_, pair, joke, sameFile ? &checkpoints_ : nullptr,
                    options_.codes);
  data_->close();
  pair.close();
}

// The rotation's next joke, read under the display files' locks, with its new state staged as a
// third file of the pair's replacement: put in place after the display files (a run cut short
// between them shows its joke again rather than leave one out) and put back with them. A display
// file written in place for good (a device) shows its joke before the rotation moves on, and
// keeps it where the rotation then fails: no failed run takes a joke out of its cycle.
std::uint64_t RunDriver::rotatedJoke(DisplayFilePair& pair) {
  std::string name = rotationFileName(steps_.plainName());
  StoredRotation stored = readUsableRotation(system_, name);
  if (stored.found && stored.text == RotationText::kDamaged) {
    screen_.failures().showRotationRestart(steps_.asConfigured(name));
  }
  std::uint64_t joke = nextInRotation(stored.state, stored.text == RotationText::kState,
                                      separators_ - 1, [this] { return drawRotationKey(system_); });
  if (joke == 0) {
    throw RunFailure{RunFailure::Kind::kRandomFailed, "the system's random source", 0,
                     "it gives the same keys again and again"};
  }
  pair.replaceAlongside(name, formatRotation(stored.state), steps_.plainName());
  return joke;
}

}  // namespace

int runGagwit(std::string_view commandTail, ConsoleScreen& screen, const JokeChooser& chooseJoke,
              System& system, RunOptions options) {
  return RunDriver(screen, chooseJoke, system, options).run(commandTail);
}

int runGagwitCommand(std::span<const char* const> arguments, ConsoleScreen& screen,
                     const JokeChooser& chooseJoke, System& system) {
  ParsedOptions options = parseOptions(arguments, runKnownOptions());
  std::string_view answer = options.firstOf({"--help", "--version"});
  if (!answer.empty()) {
    if (answer == "--help") {
      screen.showHelp();
    } else {
      screen.showVersion();
    }
    screen.resetConsole();
    return kExitSuccess;
  }
  std::optional<RunOptions> runOptions = runOptionsOf(options);
  if (!runOptions) {
    screen.showUnknownCodes(options.valueOf("--codes="));
    screen.resetConsole();
    return kExitUsage;
  }
  return runGagwit(commandTail(options.rest), screen, chooseJoke, system, *runOptions);
}

int runProgram(int argc, const char* const* argv) {
  System& system = realSystem();
  auto chooseAtRandom = [&system](std::uint64_t separators) {
    return chooseJokeAtRandom(system, separators);
  };
  return runProgram(argc, argv, system, chooseAtRandom);
}

int runProgram(int argc, const char* const* argv, System& system, const JokeChooser& chooseJoke) {
  system.prepareProcess();
  ConsoleBuffer outBuffer(system, 1);
  ConsoleBuffer errBuffer(system, 2);
  ConsoleStream out(outBuffer, consoleTakesEscapes(system, 1));
  ConsoleStream err(errBuffer, consoleTakesEscapes(system, 2));
  ConsoleScreen screen(out, err);
  return runGagwitCommand(programArguments(argc, argv), screen, chooseJoke, system);
}

}  // namespace gagwit
