// gagwit-import reading standard input from a pipe, which can be read only once.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "testing/fixtures.h"
#include "testing/test_process.h"

namespace gagwit {
namespace {

// With no --from, the character set of standard input is found before it is read for its jokes:
// a pipe, which cannot go back to its start, is held in a temporary file first.
TEST(ImportPipeTest, StandardInputFromAPipeIsReadOnceAndFound) {
  testing::TempDir dir;
  const std::string fifo = dir / "input";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string text = "caf\xc3\xa9\n%\nIt\xe2\x80\x99s\n%\n";
  // The run opens the pipe for reading; the writer, once it has, gives it the text and closes it.
  std::thread writer([&] {
    int fd = -1;
    for (int tries = 0; fd < 0 && tries < 3000; ++tries) {
      fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);  // ENXIO until the run opens it
      if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (fd < 0) return;
    ::fcntl(fd, F_SETFL, 0);
    ssize_t written = ::write(fd, text.data(), text.size());
    (void)written;
    ::close(fd);
  });
  testing::RunResult result =
      testing::runImportBinary(dir.path(), {"--quiet", "-o", "jokes.dat", "-"}, fifo);
  writer.join();
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(testing::readFile(dir / "jokes.dat"), "***\r\ncaf\x82\r\n***\r\nIt's\r\n***\r\n");
}

}  // namespace
}  // namespace gagwit
