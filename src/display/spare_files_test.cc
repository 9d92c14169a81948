#include "display/spare_files.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "testing/aged_system.h"
#include "testing/test_process.h"

namespace gagwit {
namespace {

using testing::AgedSystem;
using testing::listFolder;
using testing::TempDir;
using testing::writeFile;

TEST(SpareFilesTest, OnlyTheNamesARunGivesTellTheirProcess) {
  EXPECT_EQ(spareFileName("bbs/joke.txt", 42, 7, SparePurpose::kNew),
            "bbs/.joke.txt.42-7.gagwit-new");
  EXPECT_EQ(spareFileName("joke.txt", 42, 0, SparePurpose::kOld), ".joke.txt.42-0.gagwit-old");
  struct Case {
    const char* entry;
    std::optional<std::uint64_t> owner;
  } cases[] = {
      {".joke.txt.42-7.gagwit-new", 42},
      {".joke.txt.42-0.gagwit-old", 42},
      {".joke.txt.42-7.gagwit-newer", std::nullopt},
      {".joke.txt.42-7.gagwit-", std::nullopt},
      {"joke.txt.42-7.gagwit-new", std::nullopt},    // no leading dot
      {".joke.ans.42-7.gagwit-new", std::nullopt},   // another display file's
      {".joke.txt.x-7.gagwit-new", std::nullopt},    // no process number
      {".joke.txt.42.gagwit-new", std::nullopt},     // no spare number
      {".joke.txt.-42-7.gagwit-new", std::nullopt},  // a sign is no digit
      {".joke.txt.42-7.gagwit-new.gagwit-new", std::nullopt},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.entry);
    EXPECT_EQ(spareFileOwner(test.entry, "joke.txt"), test.owner);
  }
  // A long name is cut where the spare names cut it.
  std::string longLeaf(250, 'j');
  std::string spare = spareFileName(longLeaf, 5, 1, SparePurpose::kNew);
  EXPECT_EQ(spare.size(), 1 + 200 + std::string(".5-1.gagwit-new").size());
  EXPECT_EQ(spareFileOwner(spare, longLeaf), 5u);
}

TEST(SpareFilesTest, LeftoversOfEndedRunsAreRemovedAndThoseOfLiveRunsStay) {
  TempDir dir;
  AgedSystem system;
  system.running = {101};
  const std::uint64_t self = system.processId();
  struct Case {
    std::string entry;
    std::int64_t age;
    bool stays;
  } cases[] = {
      {".joke.txt.100-0.gagwit-new", 7200, false},  // an ended run's temporary
      {".joke.txt.100-3.gagwit-old", 7200, false},  // and its backup
      {".joke.txt.101-0.gagwit-new", 7200, true},   // a live run's
      {".joke.txt.102-0.gagwit-new", 600, true},    // changed less than an hour ago
      {".joke.txt." + std::to_string(self) + "-9.gagwit-new", 7200, true},  // this run's own
      {".joke.ans.100-0.gagwit-new", 7200, true},  // another display file's
      {".joke.txt.100-0.gagwit-new.keep", 7200, true},
      {"joke.txt", 7200, true},
  };
  for (const Case& test : cases) {
    writeFile(dir / test.entry, "x");
    system.ages[test.entry] = test.age;
  }
  testing::makeFolder(dir / ".joke.txt.103-0.gagwit-new");  // not a file a run makes
  system.ages[".joke.txt.103-0.gagwit-new"] = 7200;
  HeldName target = holdName(system, dir / "joke.txt");
  clearLeftovers(system, target, "joke.txt", folderEntries(system, target, "joke.txt"));
  std::vector<std::string> left = listFolder(dir.path());
  for (const Case& test : cases) {
    SCOPED_TRACE(test.entry);
    EXPECT_EQ(std::find(left.begin(), left.end(), test.entry) != left.end(), test.stays);
  }
  EXPECT_TRUE(testing::fileExists(dir / ".joke.txt.103-0.gagwit-new"));
}

}  // namespace
}  // namespace gagwit
