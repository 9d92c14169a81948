#ifndef GAGWIT_DISPLAY_ROTATION_FILE_H_
#define GAGWIT_DISPLAY_ROTATION_FILE_H_

// Where gagwit --no-repeat keeps its rotation between runs: one line in a file beside the plain
// display file, replaced whole as the display files are, and only after them.

#include <memory>
#include <string>

#include "display/replacement_set.h"
#include "jokes/rotation.h"
#include "os/system.h"

namespace gagwit {

// The rotation file of the plain display file `plainName`: its name with ".rotation" after it.
std::string rotationFileName(const std::string& plainName);

// Why a rotation cannot be kept beside the plain display file `plainName`.
inline constexpr std::string_view kUnrotatable =
    "--no-repeat needs a regular file in a folder that takes new files";

// Why the rotation file itself cannot be kept: something else stands at its name.
inline constexpr std::string_view kNotARotationFile =
    "--no-repeat keeps its rotation under this name, which must be a regular file or none";

// Refuses a rotation that could not be replaced whole: throws RunFailure (kCreateFailed) naming
// `plainName`, with kUnrotatable as its reason, unless the plain display file is a regular file,
// or none yet, in a folder that takes new files; naming the rotation file, with
// kNotARotationFile or the system's reason, unless it is a regular file or none that a run can
// replace.
void refuseUnrotatable(System& system, const std::string& plainName);

// A rotation file as read.
struct StoredRotation {
  bool found = false;  // whether there is one
  RotationText text = RotationText::kDamaged;
  RotationState state;  // when `text` is kState
};

// Reads the rotation file `name`. A file that cannot be read throws RunFailure (kStatusFailed)
// naming it; a missing one is no failure.
StoredRotation readRotation(System& system, const std::string& name);

// readRotation, refusing a rotation of a newer format than this program's: RunFailure
// (kCreateFailed) naming `name`, with the reason "written by a newer gagwit".
StoredRotation readUsableRotation(System& system, const std::string& name);

}  // namespace gagwit

#endif  // GAGWIT_DISPLAY_ROTATION_FILE_H_
