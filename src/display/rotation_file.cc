#include "display/rotation_file.h"

#include <cerrno>

#include "base/run_failure.h"
#include "display/display_rules.h"
#include "os/paths.h"
#include "text/file_names.h"

namespace gagwit {
namespace {

// More than any rotation line takes: a longer file is no rotation.
constexpr std::size_t kLongestRotation = 256;

// How `target` would be written as a display file is.
WritePlan planFor(System& system, const HeldName& target) {
  FileStatus status = statusOf(system, target);
  FileType type = status.type;
  bool stuck = type == FileType::kRegular && stickyRefuses(system, target, status);
  bool canBe = (type == FileType::kRegular || type == FileType::kMissing) && !stuck;
  Error folderError = canBe ? folderWritable(system, target) : 0;
  return writeWayFor(type, folderError, stuck);
}

}  // namespace

std::string rotationFileName(const std::string& plainName) { return plainName + ".rotation"; }

void refuseUnrotatable(System& system, const std::string& plainName) {
  if (planFor(system, holdName(system, plainName)).way != WriteWay::kReplace) {
    throw RunFailure{RunFailure::Kind::kCreateFailed, plainName, EPERM, std::string(kUnrotatable)};
  }
  std::string rotation = rotationFileName(plainName);
  WritePlan plan = planFor(system, holdName(system, rotation));
  if (plan.way == WriteWay::kReplace) return;
  // A folder, a FIFO, a socket or a device where the rotation belongs; or what the system says
  // of the folder a link to a missing rotation leads to.
  bool notAFile =
      plan.way == WriteWay::kInPlace || plan.refusal == EISDIR || plan.refusal == kNotAFile;
  if (notAFile) {
    throw RunFailure{RunFailure::Kind::kCreateFailed, rotation, EPERM,
                     std::string(kNotARotationFile)};
  }
  throw RunFailure{RunFailure::Kind::kCreateFailed, rotation, plan.refusal};
}

StoredRotation readRotation(System& system, const std::string& name) {
  StoredRotation stored;
  std::unique_ptr<ReadableFile> file;
  HeldName held = holdName(system, name);
  Error error = held.folder ? retryingInterrupted([&] {
    return system.openForReadingAt(*held.folder, held.entry, file);
  })
                            : held.error;
  if (error == ENOENT || error == ENOTDIR) return stored;
  std::string text(kLongestRotation + 1, '\0');
  std::size_t size = 0;
  while (error == 0 && size < text.size()) {
    std::size_t count = 0;
    error = retryingInterrupted([&] { return file->read(&text[size], text.size() - size, count); });
    if (error == 0 && count == 0) break;
    size += count;
  }
  if (error != 0) throw RunFailure{RunFailure::Kind::kStatusFailed, name, error};
  text.resize(size);
  stored.found = true;
  stored.text = parseRotation(text, stored.state);
  return stored;
}

StoredRotation readUsableRotation(System& system, const std::string& name) {
  StoredRotation stored = readRotation(system, name);
  if (stored.text == RotationText::kNewer) {
    throw RunFailure{RunFailure::Kind::kCreateFailed, name, 0, "written by a newer gagwit"};
  }
  return stored;
}

}  // namespace gagwit
