// What a run may do with a display file: the ids a user namespace maps.

#include "display/display_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "os/system_wrapper.h"
#include "testing/test_process.h"

namespace gagwit {
namespace {

// The running system, where /proc/self/uid_map and gid_map are the file `maps`, or are missing
// where it is empty (no /proc).
class MappedIds : public SystemWrapper {
 public:
  explicit MappedIds(std::string maps) : SystemWrapper(realSystem()), maps_(std::move(maps)) {}
  Error openForReading(const std::string& name, std::unique_ptr<ReadableFile>& file) override {
    if (!name.starts_with("/proc/self/")) return SystemWrapper::openForReading(name, file);
    if (maps_.empty()) return ENOENT;
    return SystemWrapper::openForReading(maps_, file);
  }

 private:
  std::string maps_;
};

// An id is mapped where a range of the map holds it: from its first id, as many as its count
// says, and not one more. Without the maps (no /proc, or no user namespaces), every id is.
TEST(DisplayRulesTest, AnIdIsMappedWithinTheRangesOfTheMapOnly) {
  testing::TempDir dir;
  testing::writeFile(dir / "map",
                     "         0       1000          1\n      1001     101001      10\n");
  MappedIds mapped(dir / "map");
  MappedIds absent("");
  struct Case {
    std::uint32_t id;
    bool mapped;
  } cases[] = {{0, true}, {1, false}, {1000, false}, {1001, true}, {1010, true}, {1011, false}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.id);
    EXPECT_EQ(idMappedHere(mapped, false, test.id), test.mapped);
    EXPECT_EQ(idMappedHere(mapped, true, test.id), test.mapped);
    EXPECT_TRUE(idMappedHere(absent, false, test.id));
  }
}

}  // namespace
}  // namespace gagwit
