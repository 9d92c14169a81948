#ifndef GAGWIT_TESTING_AGED_SYSTEM_H_
#define GAGWIT_TESTING_AGED_SYSTEM_H_

// For tests: the running system, with a process table and file ages of the test's choosing.

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "os/system.h"
#include "os/system_wrapper.h"

namespace gagwit::testing {

// The running system, except that only the processes in `running` run, the wall clock stands at
// `now`, and each file was last changed `ages[its name]` seconds before it (0 for a name not
// there).
class AgedSystem : public SystemWrapper {
 public:
  explicit AgedSystem(System& target = realSystem()) : SystemWrapper(target) {}

  bool processRuns(std::uint64_t id) override { return running.contains(id); }
  std::int64_t wallClockSeconds() override { return now; }
  Error statusAt(Folder& folder, const std::string& entry, FileStatus& status) override {
    Error error = SystemWrapper::statusAt(folder, entry, status);
    auto age = ages.find(entry);
    status.changed = (now - (age != ages.end() ? age->second : 0)) * 1'000'000'000;
    return error;
  }

  std::set<std::uint64_t> running;
  std::map<std::string, std::int64_t> ages;  // in seconds, by name without folder
  std::int64_t now = 1'800'000'000;
};

}  // namespace gagwit::testing

#endif  // GAGWIT_TESTING_AGED_SYSTEM_H_
