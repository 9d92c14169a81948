/*
 * Defines what gagwit-check accepts on its command line and finds the misuses that general option
 * parsing does not. The parsed options go first to checkMisuseOf, whose text is empty when they
 * can be used, and then to ignoredWarnings, which turns the --ignore names into warning kinds.
 * Both part the lists through ignoredNames, so they see the same names in the same order. The help
 * text and the table of options are separate data: a change to one does not reach the other.
 */
#include "check/check_options.h"

#include <optional>
#include <string>
#include <vector>

#include "text/bbs_codes.h"

namespace gagwit {

const std::string_view kCheckHelp =
    "Usage: gagwit-check [OPTION]... CONFIG\n"
    "Checks the gagwit configuration CONFIG as a run of gagwit reads it, without writing\n"
    "anything: the configuration, the joke data file and the display files, and what a\n"
    "caller would see of the jokes. Names are looked up from the folder the check starts\n"
    "in, as a run looks them up from the folder it starts in. For each display file\n"
    "that is there, it says which joke it shows and when it was written.\n"
    "\n"
    "Options, anywhere on the line; each may be shortened to a beginning no other has:\n"
    "  --strict    exit with status 3 when a run would succeed with warnings\n"
    "  --no-repeat check a run with --no-repeat too: its rotation, and that a run could\n"
    "              read and replace it\n"
    "  --quiet     say nothing where a run would succeed (with --strict: without\n"
    "              warnings); otherwise write the whole report to standard error\n"
    "  --show=N, --show N\n"
    "              write to standard output the plain bulletin a run that chose joke N\n"
    "              would write, and nothing else\n"
    "  --colour, --color\n"
    "              with --show, the colour bulletin instead\n"
    "  --ignore=NAME[,NAME]...\n"
    "              leave out the warnings of these names, shown at the end of each\n"
    "              warning's line (see gagwit-check(1)), from the report and from\n"
    "              --strict; may be given again; a run's failure is never left out\n"
    "  --codes=FAMILY\n"
    "              the BBS family a run writes for, as gagwit --codes=FAMILY: pcboard\n"
    "              (the default), wildcat, mystic, renegade, wwiv or none\n"
    "  --help      show this help and exit\n"
    "  --version   show the version and exit\n"
    "  --          end the options: the words after it are CONFIG, even if they start\n"
    "              with -\n"
    "\n"
    "The words that are no options, joined by single spaces, are CONFIG, as gagwit joins\n"
    "the words of its command line.\n"
    "\n"
    "Exit status: 0 when a run would succeed (with --strict: without warnings); 1 when\n"
    "it would fail; 2 when no configuration is named or an option is misused; 3 with\n"
    "--strict when a run would succeed with warnings.\n"
    "\n"
    "See gagwit-check(1) and gagwit(1).\n";
const std::string_view kCheckVersion = "gagwit-check (Gagwit) 2.0\n";

// The table is static, so the span returned stays valid after the call. The entry for --color
// carries --colour as its third value, and the checks below ask for --colour only.
std::span<const KnownOption> checkKnownOptions() {
  static constexpr KnownOption kOptions[] = {{"--help"},       {"--version"},
                                             {"--strict"},     {"--no-repeat"},
                                             {"--colour"},     {"--color", false, "--colour"},
                                             {"--show", true}, {"--codes", true},
                                             {"--quiet"},      {"--ignore", true}};
  return kOptions;
}

namespace {

// The names of the --ignore options, each option's list parted at its commas, in order.
std::vector<std::string_view> ignoredNames(const ParsedOptions& options) {
  // The names are views into the options' own text, not copies, so they are good only while that
  // text lives.
  std::vector<std::string_view> names;
  for (const GivenOption& given : options.given) {
    if (given.name != "--ignore") continue;
    std::string_view list = given.value;
    // For "a,b" the first round finds the comma at 1, takes "a" and moves start to 2; the second
    // finds no comma, takes "b" and stops. Empty parts are kept: "a,,b" gives three names, the
    // middle one empty, and an empty list gives one empty name.
    for (std::size_t start = 0;;) {
      std::size_t comma = list.find(',', start);
      // After the last comma, find gives npos, so the length asked for runs past the end and
      // substr cuts it to what is left.
      names.push_back(list.substr(start, comma - start));
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
  }
  return names;
}

// As GNU tools refuse an argument that is none of those an option takes.
std::string invalidIgnore(std::string_view name) {
  std::string misuse =
      "invalid argument '" + std::string(name) + "' for '--ignore'\n" + "Valid arguments are:";
  for (const WarningName& known : warningNames()) {
    misuse += "\n  - '" + std::string(known.name) + "'";
  }
  return misuse;
}

}  // namespace

// Returns the first misuse found, in the order of the tests here and not of the command line:
// --show 3 --quiet --strict is refused for --strict, which comes earlier in the list below.
std::string checkMisuseOf(const ParsedOptions& options) {
  bool show = options.has("--show");
  if (options.has("--colour") && !show) return "--colour goes with --show N";
  for (std::string_view other : {"--strict", "--no-repeat", "--quiet", "--ignore"}) {
    if (show && options.has(other)) return std::string(other) + " does not go with --show";
  }
  if (options.has("--codes") && !codeFamilyNamed(options.valueOf("--codes"))) {
    return unknownFamily(options.valueOf("--codes"));
  }
  for (std::string_view name : ignoredNames(options)) {
    if (!warningNamed(name)) return invalidIgnore(name);
  }
  return {};
}

std::vector<WarningKind> ignoredWarnings(const ParsedOptions& options) {
  std::vector<WarningKind> kinds;
  for (std::string_view name : ignoredNames(options)) {
    // A name that is no warning is passed over without a word, which is why checkMisuseOf has to
    // come first. A name given twice gives its kind twice; the kinds are only searched, so that
    // changes nothing.
    if (std::optional<WarningKind> kind = warningNamed(name)) kinds.push_back(*kind);
  }
  return kinds;
}

}  // namespace gagwit
