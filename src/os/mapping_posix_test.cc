// Files mapped into memory and cut short under the mapping.

#include "os/mapping_posix.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "os/handles_posix.h"
#include "testing/test_process.h"

namespace gagwit {
namespace {

// A touch past the end of a file cut short under its mapping marks the mapping cut, for good:
// a file made as long again afterwards is still no file the bytes read were from. Within the
// page of the new end nothing faults, and nothing is marked: there the file's size tells.
TEST(MappingPosixTest, ATouchPastTheEndOfACutFileMarksTheMappingCut) {
  if (!kFilesMapped) GTEST_SKIP() << "this system reads files, not maps them";
  testing::TempDir dir;
  const long page = ::sysconf(_SC_PAGESIZE);
  const std::string bytes(static_cast<std::size_t>(3 * page), 'x');
  testing::writeFile(dir / "file", bytes);
  ScopedFd fd(::open((dir / "file").c_str(), O_RDWR | O_CLOEXEC));
  ASSERT_TRUE(fd.valid());
  std::unique_ptr<MappedBytes> mapped;
  ASSERT_EQ(mapFile(fd.get(), 0, bytes.size(), mapped), 0);
  ASSERT_EQ(::ftruncate(fd.get(), page + 10), 0);
  volatile const char* at = mapped->bytes();
  EXPECT_EQ(at[page + 20], '\0');  // in the page of the new end: no fault
  EXPECT_FALSE(mapped->cutShort());
  EXPECT_EQ(at[2 * page + 1], '\0');  // a page past it
  EXPECT_TRUE(mapped->cutShort());
  ASSERT_EQ(::ftruncate(fd.get(), static_cast<off_t>(bytes.size())), 0);
  EXPECT_TRUE(mapped->cutShort());
  EXPECT_EQ(at[0], 'x');
}

}  // namespace
}  // namespace gagwit
