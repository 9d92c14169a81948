// For measuring builds only: gagwit with its scan forced to one unit, to compare the units on one
// machine. The shipped program always takes the fastest the machine has.
//
//   gagwit_scan_unit portable|sse2|avx2|avx512|neon CONFIG

#include <cstdio>
#include <string_view>

#include "os/system.h"
#include "run/run_driver.h"
#include "text/line_scan.h"

int main(int argc, char** argv) {
  using gagwit::ScanUnit;
  std::string_view name = argc > 1 ? argv[1] : "";
  ScanUnit unit = name == "sse2"     ? ScanUnit::kSse2
                  : name == "avx2"   ? ScanUnit::kAvx2
                  : name == "avx512" ? ScanUnit::kAvx512
                  : name == "neon"   ? ScanUnit::kNeon
                                     : ScanUnit::kPortable;
  if (argc < 3 || (name != "portable" && unit == ScanUnit::kPortable) ||
      !gagwit::hasScanUnit(unit)) {
    std::fprintf(stderr,
                 "usage: gagwit_scan_unit portable|sse2|avx2|avx512|neon CONFIG (a unit this "
                 "machine has)\n");
    return 2;
  }
  gagwit::useScanUnit(unit);
  argv[1] = argv[0];
  return gagwit::runProgram(argc - 1, argv + 1);
}
