// For measuring builds only: gagwit or gagwit-check with every family of vector code limited to
// one unit (a family without that unit takes its next slower one), or with the collection read
// rather than mapped, to compare them on one machine. The shipped programs always take the fastest
// unit the machine has, and map the collection where the system can.
//
//   gagwit_scan_unit [--check] [--read] portable|sse2|avx2|avx512|neon|fastest CONFIG

#include <cstdio>
#include <optional>
#include <string_view>

#include "check/check_driver.h"
#include "os/processor.h"
#include "os/system.h"
#include "run/run_driver.h"
#include "text/input_file.h"

int main(int argc, char** argv) {
  int first = 1;
  bool check = false;
  bool read = false;
  for (; first < argc; ++first) {
    std::string_view option = argv[first];
    if (option == "--check") {
      check = true;
    } else if (option == "--read") {
      read = true;
    } else {
      break;
    }
  }
  std::string_view name = first < argc ? argv[first] : "";
  std::optional<gagwit::VectorUnit> unit;
  bool fastest = name == "fastest";
  for (gagwit::VectorUnit candidate : gagwit::kVectorUnits) {
    if (gagwit::unitName(candidate) == name) unit = candidate;
  }
  if (argc < first + 2 || (!unit && !fastest) || (unit && !gagwit::processorHas(*unit))) {
    std::fprintf(stderr,
                 "usage: gagwit_scan_unit [--check] [--read] "
                 "portable|sse2|avx2|avx512|neon|fastest CONFIG (a unit this machine has)\n");
    return 2;
  }
  if (unit) gagwit::limitVectorUnits(*unit);
  gagwit::mapRegularFiles(!read);
  argv[first] = argv[0];
  if (check) return gagwit::runCheckProgram(argc - first, argv + first);
  return gagwit::runProgram(argc - first, argv + first);
}
