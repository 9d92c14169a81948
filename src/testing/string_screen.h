#ifndef GAGWIT_TESTING_STRING_SCREEN_H_
#define GAGWIT_TESTING_STRING_SCREEN_H_

// For tests: the screens of a run in the test's own process, written to two string streams as
// to a console that takes no escapes. Make one for each run, so that each starts at the left.

#include <ostream>

#include "console/console_output.h"
#include "run/console_screen.h"

namespace gagwit::testing {

struct StringScreen {
  StringScreen(std::ostream& out, std::ostream& err) : outOutput(out), errOutput(err) {}

  StreamOutput outOutput;
  StreamOutput errOutput;
  ConsoleStream outStream{outOutput, false};
  ConsoleStream errStream{errOutput, false};
  ConsoleScreen screen{outStream, errStream};
};

}  // namespace gagwit::testing

#endif  // GAGWIT_TESTING_STRING_SCREEN_H_
