// A collection of more than 4 GiB, on every system, 32-bit ones included.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "run/run_driver.h"
#include "testing/bulletin.h"
#include "testing/string_screen.h"
#include "testing/test_process.h"

namespace gagwit {
namespace {

using testing::Bulletin;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

TEST(LargeCollectionTest, ACollectionPastFourGiBCountsAndGivesItsLastJoke) {
  TempDir dir;
  // A hole of 5 GiB between the first joke and the last: NUL bytes, which the line rules drop,
  // and which a sparse file keeps off the disk.
  const std::uintmax_t kHole = std::uintmax_t{5} << 30;
  const std::string head = "***\r\nfirst\r\n***\r\n";
  writeFile(dir / "jokes.dat", head);
  std::error_code error;
  std::filesystem::resize_file(dir / "jokes.dat", head.size() + kHole, error);
  if (error) GTEST_SKIP() << "no sparse file of 5 GiB here: " << error.message();
  {
    std::ofstream out(dir / "jokes.dat", std::ios::binary | std::ios::app);
    out << "\r\n***\r\nlast\r\n***\r\n";
    ASSERT_TRUE(out.flush());
  }
  ASSERT_GT(std::filesystem::file_size(dir / "jokes.dat"), kHole);
  writeFile(dir / "gagwit.cfg", "Joke\r\n" + (dir / "jokes.dat") + "\r\ngrey\r\ngrey\r\n" +
                                    (dir / "joke.ans") + "\r\n" + (dir / "joke.txt") + "\r\n");
  std::ostringstream out;
  std::ostringstream err;
  testing::StringScreen screens(out, err);
  std::uint64_t counted = 0;
  auto chooseTheLast = [&](std::uint64_t separators) {
    counted = separators;
    return separators - 1;
  };
  EXPECT_EQ(runGagwit(dir / "gagwit.cfg", screens.screen, chooseTheLast, realSystem()), 0)
      << err.str();
  EXPECT_EQ(counted, 4u);  // the hole's line is a joke of one empty line
  EXPECT_EQ(readFile(dir / "joke.txt"), (Bulletin{"Joke", {"last"}, "", ""}.plain()));
}

}  // namespace
}  // namespace gagwit
