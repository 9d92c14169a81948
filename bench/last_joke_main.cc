// For measuring and comparing builds only: gagwit with the choice fixed on the last joke, the
// slowest one to extract, so that runs give the same bytes. The shipped program has no way to do
// this.

#include <iostream>

#include "run/console_screen.h"
#include "run/process_platform.h"
#include "run/run_driver.h"

int main(int argc, char** argv) {
  std::string tail = argc > 1 ? argv[1] : "";
  gagwit::prepareProcess();
  gagwit::ConsoleStream out(std::cout, false);
  gagwit::ConsoleStream err(std::cerr, false);
  gagwit::ConsoleScreen screen(out, err);
  return gagwit::runGagwit(
      tail, screen, [](std::uint64_t separators) { return separators - 1; },
      gagwit::systemFileOperations());
}
