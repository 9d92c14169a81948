/*
 * Turns a failed run into one line on the err_ stream. showFailure picks the message by phase: a
 * failure before the data file is open is told by its phase alone, and only in kCountAndWrite does
 * the failure's own kind choose the text. showRunFailure then joins that text, the file's name
 * and, for some kinds, the system's reason. Each message finishes with a line end and a flush.
 */
#include "steps/failure_screen.h"

#include <string>

#include "base/error_text.h"

namespace gagwit {
namespace {

std::string_view runFailureText(RunFailure::Kind kind) {
  using Kind = RunFailure::Kind;
  // With no default label, a compiler that checks switches over enums can report a kind that is
  // left out here.
  switch (kind) {
    case Kind::kEndOfFile:
      return "Joke Data file ended inside the joke! - ";
    case Kind::kOpenFailed:
    case Kind::kReadFailed:
    case Kind::kLineTooLong:
      return "Cannot read Joke Data file! - ";
    case Kind::kStatusFailed:
    case Kind::kCreateFailed:
    case Kind::kWriteFailed:
      return "Cannot write Display file! - ";
    case Kind::kNoJokes:
      return "No Jokes in data file! - ";
    case Kind::kSameDisplayFile:
      return "Display files are the same file! - ";
    case Kind::kDisplayIsInput:
      return "Display file is an input file! - ";
    case Kind::kRandomFailed:
      return "Cannot draw a random joke! - ";
    case Kind::kOutputIsInput:
    case Kind::kOutputFailed:
    case Kind::kInputNotHeld:
    case Kind::kOutputNotHeld:
      break;  // the import's, which no run meets
  }
  // Reached by the import's kinds; the message is then the failure's name, with no text before it.
  return {};
}

// Whether the message of `kind` ends with the system's reason.
bool givesReason(RunFailure::Kind kind) {
  using Kind = RunFailure::Kind;
  return kind == Kind::kStatusFailed || kind == Kind::kCreateFailed || kind == Kind::kWriteFailed ||
         kind == Kind::kRandomFailed;
}

}  // namespace

void FailureScreen::showConfigFailure(std::string_view argumentText) {
  err_.text("File Not Found! - ");
  err_.text(argumentText);
  err_.lineEnd();
  err_.flush();
}

void FailureScreen::showDataFailure() {
  err_.text("No Joke Data file Found!");
  err_.lineEnd();
  err_.flush();
}

void FailureScreen::showRunFailure(const RunFailure& failure) {
  err_.text(runFailureText(failure.kind));
  std::string reason = failure.reason;
  // A reason the failure carries wins; the error number is put into words only where there is
  // none, and 0 counts as no error.
  if (reason.empty() && failure.error != 0) reason = errorText(failure.error);
  // A kind outside givesReason drops its reason even when one was found: kReadFailed with an error
  // number still shows the name alone, while kWriteFailed on joke.txt shows "joke.txt: " and the
  // reason.
  bool given = !reason.empty() && givesReason(failure.kind);
  err_.text(given ? failure.name + ": " + reason : failure.name);
  err_.lineEnd();
  err_.flush();
}

void FailureScreen::showFailure(RunPhase phase, const RunFailure& failure,
                                std::string_view argumentText) {
  switch (phase) {
    case RunPhase::kNoConfig:
      showConfigFailure(argumentText);
      break;
    case RunPhase::kNoDataFile:
      showDataFailure();
      break;
    case RunPhase::kCountAndWrite:
      showRunFailure(failure);
      break;
    case RunPhase::kNone:
      break;
  }
}

void FailureScreen::showRotationRestart(std::string_view name) {
  err_.text("Rotation file damaged, a new cycle begins! - ");
  err_.text(name);
  err_.lineEnd();
  err_.flush();
}

}  // namespace gagwit
