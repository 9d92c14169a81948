// For measuring and comparing builds only: gagwit with the choice fixed on the last joke, the
// slowest one to extract, so that runs give the same bytes. The shipped program has no way to do
// this.

#include "os/system.h"
#include "run/run_driver.h"

int main(int argc, char** argv) {
  return gagwit::runProgram(argc, argv, gagwit::realSystem(),
                            [](std::uint64_t separators) { return separators - 1; });
}
