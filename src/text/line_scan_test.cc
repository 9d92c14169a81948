#include "text/line_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>

#include "testing/vector_units.h"
#include "text/text_lines.h"

namespace gagwit {
namespace {

using namespace std::string_literals;

// Each unit, on texts of one byte up to past the three the vector units match whole.
class LineScanTest : public ::testing::TestWithParam<std::tuple<VectorUnit, std::string>> {
 protected:
  void SetUp() override {
    std::string missing = testing::unitMissing(unit(), scanUnits());
    if (!missing.empty()) GTEST_SKIP() << missing;
  }
  VectorUnit unit() const { return std::get<0>(GetParam()); }
};

TEST_P(LineScanTest, ScansAsThePortableCodeDoes) {
  const std::string& text = std::get<1>(GetParam());
  const std::string plain[] = {text + "\r\n",           text + "\r",         "A line\r\n",  "\r\n",
                               text.substr(1) + "\r\n", "x" + text + "\r\n", text + "x\r\n"};
  const std::string odd[] = {"\n", "\0"s, "\x1a", "\r\n" + text};
  // Mostly plain lines, so that the vector units get long stretches to scan: short files with
  // many odd bytes, and files of many blocks with a few, where a scan may stop in any block.
  struct Shape {
    std::size_t mostPieces;
    unsigned oddOneIn;
    std::uint64_t mostFound;
  };
  const Shape shapes[] = {{200, 16, 5}, {12000, 3000, 4000}};
  std::mt19937 generator(5);
  for (int round = 0; round < 3000; ++round) {
    const Shape& shape = shapes[round % 5 == 0 ? 1 : 0];
    std::string bytes;
    std::size_t count = generator() % shape.mostPieces;
    for (std::size_t i = 0; i < count; ++i) {
      bytes += generator() % shape.oddOneIn != 0 ? plain[generator() % std::size(plain)]
                                                 : odd[generator() % std::size(odd)];
    }
    bool longLine = round % 7 == 3;
    if (longLine) {
      bytes.insert(generator() % (bytes.size() + 1),
                   std::string(kLongestLine - 70 + generator() % 140, 'L') + "\r\n");
    }
    std::size_t start = std::min<std::size_t>(generator() % 3, bytes.size());
    // The bytes after the end are no part of the scan, though they may look like it.
    std::size_t end =
        bytes.size() -
        std::min<std::size_t>(bytes.size() - start, generator() % 3 == 0 ? generator() % 6 : 0);
    std::uint64_t most = generator() % 4 == 0 ? 1 + generator() % shape.mostFound : UINT64_MAX;
    LineScan portable = scanLinesWith(VectorUnit::kPortable, bytes.data(), start, end, text, most);
    SCOPED_TRACE("round " + std::to_string(round));
    LineScan scan = scanLinesWith(unit(), bytes.data(), start, end, text, most);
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

TEST_P(LineScanTest, ALineCutByTheEndIsLeftToTheReader) {
  // The bytes after the end continue the last line into the text; no unit may count it.
  const std::string& text = std::get<1>(GetParam());
  for (std::size_t length = 0; length < 300; ++length) {
    std::string bytes = "A\r\n" + std::string(length, 'w') + "\r\n" + text + "\r\n";
    std::size_t end = bytes.size() - 2;
    SCOPED_TRACE("length " + std::to_string(length));
    LineScan scan = scanLinesWith(unit(), bytes.data(), 0, end, text, UINT64_MAX);
    EXPECT_EQ(scan.found, 0u);
    EXPECT_EQ(scan.resume, end - text.size() - 1);  // right after the CR before it
  }
}

INSTANTIATE_TEST_SUITE_P(
    UnitsAndTexts, LineScanTest,
    ::testing::Combine(::testing::ValuesIn(kVectorUnits),
                       ::testing::Values("***", "*", "%%", "-----")),
    [](const ::testing::TestParamInfo<std::tuple<VectorUnit, std::string>>& info) {
      return std::string(unitName(std::get<0>(info.param))) + "_Length" +
             std::to_string(std::get<1>(info.param).size());
    });

}  // namespace
}  // namespace gagwit
