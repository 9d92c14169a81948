#include "run/run_driver.h"

#include <optional>
#include <ostream>
#include <span>
#include <string>

#include "base/run_failure.h"
#include "display/display_files.h"
#include "display/interrupt_cleanup.h"
#include "jokes/joke_selection.h"
#include "run/argument_text.h"
#include "run/console_output.h"
#include "run/program_options.h"
#include "run/run_steps.h"
#include "text/text_lines.h"

namespace gagwit {
namespace {

class RunDriver {
 public:
  RunDriver(ConsoleScreen& screen, const JokeChooser& chooseJoke, System& system)
      : screen_(screen), chooseJoke_(chooseJoke), system_(system), steps_(system) {}

  int run(std::string_view commandTail);

 private:
  void readConfigPhase();
  void openDataPhase();
  void countingPhase();
  void writingPhase();

  int onFailure(const RunFailure& failure);
  int finish(int status);

  ConsoleScreen& screen_;
  const JokeChooser& chooseJoke_;
  System& system_;
  RunSteps steps_;
  RunPhase phase_ = RunPhase::kNone;
  std::string argumentText_;
  std::optional<TextLineReader> data_;
  std::optional<SourceStamp> dataStamp_;  // the data file as it was counted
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
  switch (phase_) {
    case RunPhase::kNoConfig:
      screen_.showConfigFailure(argumentText_);
      break;
    case RunPhase::kNoDataFile:
      screen_.showDataFailure();
      break;
    case RunPhase::kCountAndWrite:
      screen_.showRunFailure(steps_.asConfigured(failure));
      break;
    case RunPhase::kNone:
      break;
  }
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
  dataStamp_ = data_->stamp();
}

void RunDriver::countingPhase() {
  phase_ = RunPhase::kCountAndWrite;
  checkpoints_ = Checkpoints(dataStamp_ ? dataStamp_->size : 0);
  separators_ = countSeparators(*data_, &checkpoints_).separators;
}

void RunDriver::writingPhase() {
  if (separators_ < 2) throw RunFailure{RunFailure::Kind::kNoJokes, steps_.dataName()};
  steps_.findDisplayFiles();
  steps_.refuseUnsafeDisplayFiles();
  data_->close();
  data_.emplace(steps_.reopenData());
  // The checkpoints hold for the file counted only: one changed since is read from its start.
  bool sameFile = dataStamp_ && data_->stamp() == dataStamp_;
  DisplayFilePair pair = DisplayFilePair::create(steps_.plainName(), steps_.colourName(), system_);
  writeDisplayFiles(steps_.config(), *data_, pair, chooseJoke_(separators_),
                    sameFile ? &checkpoints_ : nullptr);
  data_->close();
  pair.close();
}

}  // namespace

int runGagwit(std::string_view commandTail, ConsoleScreen& screen, const JokeChooser& chooseJoke,
              System& system) {
  return RunDriver(screen, chooseJoke, system).run(commandTail);
}

int runGagwitCommand(std::span<const char* const> arguments, ConsoleScreen& screen,
                     const JokeChooser& chooseJoke, System& system) {
  static constexpr OptionSpec kOptions[] = {{"--help"}, {"--version"}};
  ParsedOptions options = parseOptions(arguments, kOptions);
  if (options.has("--help") || options.has("--version")) {
    if (options.given.front().name == "--help") {
      screen.showHelp();
    } else {
      screen.showVersion();
    }
    screen.resetConsole();
    return kExitSuccess;
  }
  return runGagwit(commandTail(options.rest), screen, chooseJoke, system);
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
  std::ostream outStream(&outBuffer);
  std::ostream errStream(&errBuffer);
  ConsoleStream out(outStream, consoleTakesEscapes(system, 1));
  ConsoleStream err(errStream, consoleTakesEscapes(system, 2));
  ConsoleScreen screen(out, err);
  std::span<const char* const> arguments;
  if (argc > 1) arguments = {argv + 1, static_cast<std::size_t>(argc - 1)};
  return runGagwitCommand(arguments, screen, chooseJoke, system);
}

}  // namespace gagwit
