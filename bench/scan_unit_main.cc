// For measuring builds only: gagwit or gagwit-check with every family of vector code limited to
// one unit (a family without that unit takes its next slower one), to compare the units on one
// machine. The shipped programs always take the fastest the machine has.
//
//   gagwit_scan_unit portable|sse2|avx2|avx512|neon CONFIG
//   gagwit_scan_unit --check portable|sse2|avx2|avx512|neon CONFIG

#include <cstdio>
#include <optional>
#include <string_view>

#include "os/processor.h"
#include "os/system.h"
#include "run/check_driver.h"
#include "run/run_driver.h"

int main(int argc, char** argv) {
  bool check = argc > 1 && std::string_view(argv[1]) == "--check";
  int first = check ? 2 : 1;
  std::string_view name = argc > first ? argv[first] : "";
  std::optional<gagwit::VectorUnit> unit;
  for (gagwit::VectorUnit candidate : gagwit::kVectorUnits) {
    if (gagwit::unitName(candidate) == name) unit = candidate;
  }
  if (argc < first + 2 || !unit || !gagwit::processorHas(*unit)) {
    std::fprintf(stderr,
                 "usage: gagwit_scan_unit [--check] portable|sse2|avx2|avx512|neon CONFIG (a unit "
                 "this machine has)\n");
    return 2;
  }
  gagwit::limitVectorUnits(*unit);
  argv[first] = argv[0];
  if (check) return gagwit::runCheckProgram(argc - first, argv + first);
  return gagwit::runProgram(argc - first, argv + first);
}
