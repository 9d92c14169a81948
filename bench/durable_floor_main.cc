// The least a durable replacement of two display files costs, for measuring beside gagwit: two
// files of a bulletin's size written beside their targets, each synced, renamed over them, and
// their folder synced. Everything goes through the system's seam, as gagwit's own calls do.
//
//   gagwit_durable_floor PLAIN COLOUR

#include <cstdio>
#include <memory>
#include <string>

#include "os/paths.h"
#include "os/system.h"

namespace {

// A bulletin of about the size gagwit writes for one joke.
const std::string kBulletin(600, 'x');

bool replaced(gagwit::System& system, const std::string& target) {
  std::string temporary = target + ".floor-new";
  std::unique_ptr<gagwit::WritableFile> file;
  std::size_t written = 0;
  system.unlink(temporary);
  return system.createNew(temporary, file) == 0 &&
         file->write(kBulletin.data(), kBulletin.size(), written) == 0 &&
         written == kBulletin.size() && file->sync() == 0 && file->close() == 0 &&
         system.rename(temporary, target) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: gagwit_durable_floor PLAIN COLOUR\n");
    return 2;
  }
  gagwit::System& system = gagwit::realSystem();
  bool done = replaced(system, argv[1]) && replaced(system, argv[2]) &&
              system.syncFolder(gagwit::folderOf(argv[1])) == 0;
  return done ? 0 : 1;
}
