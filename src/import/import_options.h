#ifndef GAGWIT_IMPORT_IMPORT_OPTIONS_H_
#define GAGWIT_IMPORT_IMPORT_OPTIONS_H_

// gagwit-import's command line: its options, what they ask of an import, and its help.

#include <span>
#include <string>
#include <string_view>

#include "console/program_options.h"
#include "jokes/joke_import.h"

namespace gagwit {

// What gagwit-import writes for --help and for --version.
extern const std::string_view kImportHelp;
extern const std::string_view kImportVersion;

// The options gagwit-import knows, as GNU tools take them.
std::span<const KnownOption> importKnownOptions();

// The import that `options` ask for; where their values misuse them, how, in `misuse`.
ImportOptions importOptionsOf(const ParsedOptions& options, std::string& misuse);

}  // namespace gagwit

#endif  // GAGWIT_IMPORT_IMPORT_OPTIONS_H_
