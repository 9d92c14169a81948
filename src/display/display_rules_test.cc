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
  // As root inside the namespace.
  std::uint32_t userId() override { return 0; }
  std::vector<std::uint32_t> groupIds() override { return {0}; }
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

// A new file cannot keep an owner or a group this namespace does not map, root's or not, where
// the readers need it, as a run that replaces the file finds.
TEST(DisplayRulesTest, AnUnmappedIdThatReadersNeedCannotBeKeptEvenByRoot) {
  testing::TempDir dir;
  testing::writeFile(dir / "map", "0 0 1\n");  // root alone, as unshare --map-current-user
  MappedIds mapped(dir / "map");
  const std::string unmapped = "its group is not mapped here";
  struct Case {
    std::uint32_t owner;
    std::uint32_t group;
    std::uint32_t mode;
    std::string reason;  // the start of it; empty for none
  } cases[] = {
      {0, 65534, 0640, unmapped},
      {0, 65534, 0644, ""},  // others read it: the group is no reader's need
      {0, 0, 0640, ""},
      {65534, 0, 0600, "its owner is not mapped here"},
      {65534, 0, 0604, ""},
  };
  for (const Case& test : cases) {
    FileStatus earlier;
    earlier.type = FileType::kRegular;
    earlier.owner = test.owner;
    earlier.group = test.group;
    earlier.mode = test.mode;
    SCOPED_TRACE(std::to_string(test.owner) + ":" + std::to_string(test.group));
    std::string reason = unkeepableAttribute(mapped, earlier, FileStatus{});
    EXPECT_EQ(reason.substr(0, test.reason.size()), test.reason);
    EXPECT_EQ(reason.empty(), test.reason.empty()) << reason;
  }
}

}  // namespace
}  // namespace gagwit
