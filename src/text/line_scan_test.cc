#include "text/line_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "text/text_lines.h"

namespace gagwit {
namespace {

using namespace std::string_literals;

TEST(LineScanTest, EveryUnitScansAlike) {
  const std::string plain[] = {"***\r\n", "***\r", "A line\r\n", "\r\n", "**\r\n", "x***\r\n"};
  const std::string odd[] = {"\n", "\0"s, "\x1a", "\r\n***"};
  std::mt19937 generator(5);
  for (int round = 0; round < 3000; ++round) {
    // Mostly plain lines, so that the vector units get long stretches to scan.
    std::string bytes;
    std::size_t count = generator() % 200;
    for (std::size_t i = 0; i < count; ++i) {
      bytes += generator() % 16 != 0 ? plain[generator() % std::size(plain)] : odd[generator() % std::size(odd)];
    }
    bool longLine = round % 10 == 0;
    if (longLine) {
      bytes.insert(generator() % (bytes.size() + 1), std::string(kLongestLine - 70 + generator() % 140, 'L') + "\r\n");
    }
    std::size_t start = std::min<std::size_t>(generator() % 3, bytes.size());
    std::uint64_t most = generator() % 4 == 0 ? 1 + generator() % 5 : UINT64_MAX;
    LineScan portable = scanLinesWith(ScanUnit::kPortable, bytes.data(), start, bytes.size(), "***", most);
    for (ScanUnit unit : {ScanUnit::kSse2, ScanUnit::kAvx2, ScanUnit::kNeon}) {
      if (!hasScanUnit(unit)) continue;
      SCOPED_TRACE("round " + std::to_string(round) + ", unit " + std::to_string(static_cast<int>(unit)));
      LineScan scan = scanLinesWith(unit, bytes.data(), start, bytes.size(), "***", most);
      if (!longLine) {
        EXPECT_EQ(scan.resume, portable.resume);
        EXPECT_EQ(scan.found, portable.found);
      } else {
        // Near a long line a vector unit may stop sooner and leave more to the line reader.
        EXPECT_LE(scan.resume, portable.resume);
        EXPECT_LE(scan.found, portable.found);
      }
    }
  }
}

}  // namespace
}  // namespace gagwit
