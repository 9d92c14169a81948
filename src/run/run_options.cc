/*
 * Holds the fixed texts and the option table of the gagwit command line, and turns parsed options
 * into the settings of a run. The table gives the words to recognise, and the conversion then asks
 * the parsed result for those same words. The help text is written by hand, so a new option or
 * code family has to be added there too.
 */
#include "run/run_options.h"

namespace gagwit {

// The header's extern declaration gives this const external linkage; without it the name would be
// local to this file.
const std::string_view kRunHelp =
    "Usage: gagwit [OPTION]... CONFIG\n"
    "Writes the joke of the day: picks one joke at random from the joke data file\n"
    "that the configuration file CONFIG names, and writes it into a plain and an\n"
    "ANSI colour display file, framed by @CLS@ and @MORE@, for BBS software to show.\n"
    "Run it once a day.\n"
    "\n"
    "CONFIG holds six lines, each ending in CR LF:\n"
    "  1  the title shown above the joke\n"
    "  2  the joke data file: jokes stand between lines of exactly ***\n"
    "  3  the title's colour, such as BRIGHT WHITE\n"
    "  4  the jokes' colour, such as YELLOW\n"
    "  5  the colour display file (ANSI)\n"
    "  6  the plain display file\n"
    "File names are looked up from the folder gagwit starts in, not from the\n"
    "configuration's folder.\n"
    "\n"
    "Options, before CONFIG only:\n"
    "  --no-repeat  show every joke once, in a random order, before any joke again;\n"
    "               the rotation is kept in a file beside the plain display file,\n"
    "               named after it with .rotation added\n"
    "  --codes=FAMILY\n"
    "               frame the bulletin for the BBS family that shows it:\n"
    "               pcboard   @CLS@, @MORE@ (PCBoard and kin, Synchronet; default)\n"
    "               wildcat   @CLS@, @PAUSE@ (Wildcat!, Synchronet)\n"
    "               mystic    |CL, |PA (Mystic)\n"
    "               renegade  %CL, %PA (Renegade, Telegard)\n"
    "               wwiv      |[2J, |{pausescr} (WWIV)\n"
    "               none      neither line (ENiGMA, menus that clear and pause)\n"
    "  --help       show this help and exit\n"
    "  --version    show the version and exit\n"
    "  --           end the options: the next word is CONFIG, even if it starts\n"
    "               with -\n"
    "\n"
    "Exit status: 0 when both display files were written; 1 when the run failed and\n"
    "said why on standard error; 2 when no configuration was named (the usage\n"
    "screen) or --codes named no family.\n"
    "\n"
    "gagwit-check CONFIG checks a configuration without writing anything.\n"
    "See gagwit(1) and gagwit-check(1).\n";
const std::string_view kRunVersion = "gagwit (Gagwit) 2.0\n";

std::span<const KnownOption> runKnownOptions() {
  // Static storage keeps the array alive after the return, since the span only points at it.
  static constexpr KnownOption kOptions[] = {
      {"--help"}, {"--version"}, {"--no-repeat"}, {"--codes=", true}};
  return kOptions;
}

// With no options given, the defaults of RunOptions stand: repeats allowed and PCBoard codes.
// --help and --version are not looked at here, so the caller has to act on them itself.
std::optional<RunOptions> runOptionsOf(const ParsedOptions& options) {
  RunOptions runOptions;
  runOptions.noRepeat = options.has("--no-repeat");
  // The key includes the equals sign and must match the table's spelling exactly.
  if (options.has("--codes=")) {
    std::optional<CodeFamily> codes = codeFamilyNamed(options.valueOf("--codes="));
    // An unknown family gives no options at all rather than falling back to PCBoard.
    if (!codes) return std::nullopt;
    runOptions.codes = *codes;
  }
  return runOptions;
}

}  // namespace gagwit
