#include "check/check_driver.h"

#include <charconv>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/run_failure.h"
#include "check/check_options.h"
#include "check/check_warnings.h"
#include "console/argument_text.h"
#include "console/console_output.h"
#include "console/program_options.h"
#include "console/words.h"
#include "display/display_files.h"
#include "jokes/joke_selection.h"
#include "steps/run_steps.h"
#include "text/text_lines.h"

namespace gagwit {
namespace {

// Says how the command line misuses the options, as GNU tools say it.
int misused(std::ostream& err, std::string_view misuse) {
  return misusedOptions(err, "gagwit-check", misuse);
}

// The words that are no options, joined by single spaces, as a run joins its command line.
std::string joined(const std::vector<std::string_view>& words) {
  std::string text;
  for (std::string_view word : words) {
    if (!text.empty()) text += ' ';
    text += word;
  }
  return text;
}

// A sink that writes to a stream, or, without one, drops what it is given.
class StreamSink : public ByteSink {
 public:
  explicit StreamSink(std::ostream* out) : out_(out) {}
  void write(std::string_view bytes) override {
    if (out_) out_->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  void close() override {
    if (out_) out_->flush();
  }

 private:
  std::ostream* out_;
};

// The joke number that `text` names: decimal digits only, from 1 up; 0 where it names none.
std::uint64_t jokeNumberIn(std::string_view text) {
  std::uint64_t number = 0;
  // Unsigned, from_chars takes neither sign.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc() && end == text.data() + text.size() ? number : 0;
}

// Writes the bulletin of joke `joke` (`number` as given) of the configuration `argumentText` names
// to `out`, the colour one with `colour`. Where a run would fail, the report goes to `err`.
int showBulletin(const std::string& argumentText, std::uint64_t joke, std::string_view number,
                 bool colour, CodeFamily codes, System& system, std::ostream& out,
                 std::ostream& err) {
  RunSteps steps(system);
  try {
    steps.readConfiguration(argumentText);
    TextLineReader data = steps.openData();
    std::uint64_t jokes = steps.jokesAmong(countSeparators(data).separators);
    if (joke > jokes) {
      err << "gagwit-check: --show " << number << ": " << steps.config().dataFile << " holds "
          << plural(jokes, "joke", "jokes") << "\n";
      return kCheckUsage;
    }
    steps.rewindData(data);
    DisplayFilePair pair(TextLineWriter(std::make_unique<StreamSink>(colour ? nullptr : &out)),
                         TextLineWriter(std::make_unique<StreamSink>(colour ? &out : nullptr)));
    writeDisplayFiles(steps.config(), data, pair, joke, nullptr, codes);
    pair.close();
  } catch (const RunFailure&) {
    // The report says what went wrong, as it says it for a run.
    CheckOptions options;
    options.codes = codes;
    int status = reportCheck(argumentText, options, system, err);
    return status == kCheckPasses ? kCheckFails : status;
  }
  return kCheckPasses;
}

}  // namespace

int runCheck(std::span<const char* const> arguments, System& system, std::ostream& out,
             std::ostream& err) {
  ParsedOptions options = parseGnuOptions(arguments, checkKnownOptions());
  if (!options.misuse.empty()) return misused(err, options.misuse);
  std::string_view answer = options.firstOf({"--help", "--version"});
  if (!answer.empty()) {
    out << (answer == "--help" ? kCheckHelp : kCheckVersion);
    return kCheckPasses;
  }
  std::string argumentText = gagwit::argumentText(joined(options.operands));
  bool show = options.has("--show");
  if (std::string misuse = checkMisuseOf(options); !misuse.empty()) return misused(err, misuse);
  CodeFamily codes = codeFamilyNamed(options.valueOf("--codes")).value_or(CodeFamily::kPcboard);
  std::string_view number = options.valueOf("--show");
  if (show && jokeNumberIn(number) == 0) {
    err << "gagwit-check: --show takes a joke number, 1 or more: \"" << number << "\"\n";
    return kCheckUsage;
  }
  if (argumentText.empty()) {
    out << kCheckHelp;
    return kCheckUsage;
  }
  if (show) {
    int status = showBulletin(argumentText, jokeNumberIn(number), number, options.has("--colour"),
                              codes, system, out, err);
    out.flush();
    err.flush();
    return status;
  }
  CheckOptions checkOptions;
  checkOptions.strict = options.has("--strict");
  checkOptions.noRepeat = options.has("--no-repeat");
  checkOptions.codes = codes;
  checkOptions.ignored = ignoredWarnings(options);
  if (!options.has("--quiet")) return reportCheck(argumentText, checkOptions, system, out);
  // The report only where it has something to say, on standard error.
  std::ostringstream report;
  int status = reportCheck(argumentText, checkOptions, system, report);
  if (status != kCheckPasses) err << report.str() << std::flush;
  return status;
}

int runCheckProgram(int argc, const char* const* argv) {
  return runOnConsole([&](System& system, std::ostream& out, std::ostream& err) {
    return runCheck(programArguments(argc, argv), system, out, err);
  });
}

}  // namespace gagwit
