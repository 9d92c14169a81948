#ifndef GAGWIT_CHECK_CHECK_OPTIONS_H_
#define GAGWIT_CHECK_CHECK_OPTIONS_H_

// gagwit-check's command line: its options and its help.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "check/warning_names.h"
#include "console/program_options.h"

namespace gagwit {

// What gagwit-check writes for --help and for --version.
extern const std::string_view kCheckHelp;
extern const std::string_view kCheckVersion;

// The options gagwit-check knows, as GNU tools take them.
std::span<const KnownOption> checkKnownOptions();

// How `options` misuse the options beyond what the GNU rules say: those that do not go
// together, a family of --codes that is none, a name of --ignore that names no warning; empty
// where they do not.
std::string checkMisuseOf(const ParsedOptions& options);

// The warnings that the --ignore options name, each a list of names parted by commas.
// REQUIRES: checkMisuseOf(options) is empty.
std::vector<WarningKind> ignoredWarnings(const ParsedOptions& options);

}  // namespace gagwit

#endif  // GAGWIT_CHECK_CHECK_OPTIONS_H_
