#ifndef GAGWIT_STEPS_FAILURE_SCREEN_H_
#define GAGWIT_STEPS_FAILURE_SCREEN_H_

// What a run says on standard error when one of its steps fails, which gagwit-check, taking the
// same steps, says the same way.

#include <string_view>

#include "base/run_failure.h"
#include "console/console_stream.h"

namespace gagwit {

// Where a run stands; it only moves forward. Every failure of a run means what its phase says.
enum class RunPhase {
  kNone,           // before the configuration file is read: the usage path
  kNoConfig,       // reading the configuration file
  kNoDataFile,     // opening the joke data file
  kCountAndWrite,  // the counting pass, the choice and the display files: to the end
};

// The run's failure messages, written to `err`.
class FailureScreen {
 public:
  explicit FailureScreen(ConsoleStream& err) : err_(err) {}

  // "File Not Found! - " and the argument text.
  void showConfigFailure(std::string_view argumentText);
  // "No Joke Data file Found!".
  void showDataFailure();
  // The message for a failure after the joke data file was counted, naming the file concerned;
  // for the display files and the random choice, with the system's reason.
  void showRunFailure(const RunFailure& failure);
  // The message of `failure`, met in `phase` of a run for `argumentText`: one of the three above,
  // or none before the configuration is read.
  void showFailure(RunPhase phase, const RunFailure& failure, std::string_view argumentText);
  // That the rotation file `name` could not be read as one, so a new cycle begins.
  void showRotationRestart(std::string_view name);

 private:
  ConsoleStream& err_;
};

}  // namespace gagwit

#endif  // GAGWIT_STEPS_FAILURE_SCREEN_H_
