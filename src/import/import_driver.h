#ifndef GAGWIT_IMPORT_IMPORT_DRIVER_H_
#define GAGWIT_IMPORT_IMPORT_DRIVER_H_

// gagwit-import: one joke collection made from fortune files, joke files and plain text, in
// CP437, or the answer to --help or --version.

#include <ostream>
#include <span>

#include "base/byte_io.h"
#include "os/system.h"

namespace gagwit {

// The exit statuses of gagwit-import.
inline constexpr int kImportWritten = 0;
inline constexpr int kImportFailed = 1;  // nothing written: -o's earlier file is kept
inline constexpr int kImportUsage = 2;
inline constexpr int kImportRefused = 3;  // --strict: a character would have had to change

// gagwit-import for `arguments` (the words after the program's name). Writes the collection to
// the file -o names, or else to `standardOutput`; the report to `err`, and --help and --version
// to `out`. Returns the exit status.
int runImport(std::span<const char* const> arguments, System& system, ByteSink& standardOutput,
              std::ostream& out, std::ostream& err);

// The program gagwit-import, on the process's standard streams. Returns the exit status.
int runImportProgram(int argc, const char* const* argv);

}  // namespace gagwit

#endif  // GAGWIT_IMPORT_IMPORT_DRIVER_H_
