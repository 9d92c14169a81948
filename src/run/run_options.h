#ifndef GAGWIT_RUN_RUN_OPTIONS_H_
#define GAGWIT_RUN_RUN_OPTIONS_H_

// gagwit's command line: its options, what they ask of a run, and its help.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/program_options.h"
#include "text/bbs_codes.h"

namespace gagwit {

// What gagwit writes for --help and for --version.
extern const std::string_view kRunHelp;
extern const std::string_view kRunVersion;

// The options gagwit knows, as exact words before the configuration's name.
std::span<const KnownOption> runKnownOptions();

// What gagwit's options ask of a run.
struct RunOptions {
  // Every joke once before any joke again, in a rotation kept beside the plain display file.
  bool noRepeat = false;
  // The BBS family whose lines frame the bulletin.
  CodeFamily codes = CodeFamily::kPcboard;
};

// The run that `options` ask for; none where --codes names no family.
std::optional<RunOptions> runOptionsOf(const ParsedOptions& options);

}  // namespace gagwit

#endif  // GAGWIT_RUN_RUN_OPTIONS_H_
