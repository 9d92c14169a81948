/*
 * Runs gagwit-import: reads the command line, feeds each input to one JokeImport and puts the
 * collection in a file or on standard output. runImport parses the options, turns them into
 * ImportOptions and hands over to ImportRun, which opens the inputs in the order given. With -o
 * the collection goes through a ReplacementSet, and its commit comes only after the last input was
 * read and the sink closed. Failures of files travel as RunFailure exceptions up to runImport,
 * which reports them and returns the failure status; a misuse or a refusal under --strict is
 * returned as a status instead.
 */
#include "run/import_driver.h"

#include <cerrno>
#include <charconv>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/error_text.h"
#include "base/run_failure.h"
#include "display/replacement_set.h"
#include "run/argument_text.h"
#include "run/console_output.h"
#include "run/import_report.h"
#include "run/program_options.h"
#include "text/input_file.h"
#include "text/shown_bytes.h"

namespace gagwit {
namespace {

// The names of the character sets and split kinds stand here and again in the messages of
// importOptionsOf, so a new one goes in both.
constexpr std::string_view kUsage =
    "Usage: gagwit-import [OPTION]... FILE...\n"
    "Makes one gagwit joke collection of the jokes in each FILE (- for standard input):\n"
    "fortune files (jokes between lines of %), gagwit joke files (between lines of ***),\n"
    "or text with blank lines between its jokes. The collection is CP437 text with CR LF\n"
    "line ends that starts and ends with a line of ***; what it left out and changed is\n"
    "reported on standard error.\n"
    "\n"
    "Options, anywhere on the line; each may be shortened to a beginning no other has:\n"
    "  -o FILE, --output=FILE\n"
    "              write the collection to FILE, which is replaced whole or not at all;\n"
    "              without it, to standard output\n"
    "  --from=SET  the character set of the files: auto (the default: UTF-8 where a\n"
    "              file is UTF-8, else CP437 as it is), utf-8, windows-1252, latin-1\n"
    "              or cp437\n"
    "  --split=KIND\n"
    "              how the files part their jokes: percent (lines of %), stars\n"
    "              (lines of ***) or blank (blank lines); without it, by the first\n"
    "              line of % or *** in each file, and a file with neither is one joke\n"
    "  --rot13     the files are rotated by 13 letters, as fortune's offensive files\n"
    "  --unique    leave out jokes that copy an earlier one\n"
    "  --max-lines=N\n"
    "              leave out jokes of more than N lines (12 fit one screen)\n"
    "  --max-width=N\n"
    "              leave out jokes with a line wider than N columns (79 fit)\n"
    "  --strict    change no character CP437 lacks: refuse the file instead\n"
    "  --codes=FAMILY\n"
    "              break only the codes that BBS software of FAMILY acts on (pcboard,\n"
    "              wildcat, mystic, renegade or none, as gagwit --codes=FAMILY);\n"
    "              without it, the codes of every family\n"
    "  --keep-codes\n"
    "              keep every code, Ctrl-A codes too, as it is\n"
    "  --quiet     report nothing but failures\n"
    "  --help      show this help and exit\n"
    "  --version   show the version and exit\n"
    "\n"
    "Characters CP437 lacks are written as their likeness: curly quotes as straight\n"
    "ones, dashes as -, an ellipsis as ..., a letter with an accent as the letter.\n"
    "Backspace overstrikes become the character; other control bytes but tab and ESC\n"
    "are dropped; a line of *** inside a joke is written as * * *. A code that BBS\n"
    "software acts on (@HANGUP@, @TYPE:file@, |DF, %CL, a line that starts with !)\n"
    "is broken with a space, so that callers see it as text.\n"
    "\n"
    "Exit status: 0 when the collection was written; 1 when it could not be (nothing\n"
    "is written); 2 when the command line is misused; 3 with --strict when a character\n"
    "would have had to change.\n"
    "\n"
    "See gagwit-import(1), gagwit-check(1) and gagwit(1).\n";
constexpr std::string_view kVersion = "gagwit-import (Gagwit) 2.0\n";
// The same word means standard input as an operand and standard output as the value of --output.
constexpr std::string_view kStandardInput = "-";

// The second field marks an option that takes a value, the third the long name a short one stands
// for. The code below asks for "--output" only, so -o needs that third field.
constexpr KnownOption kOptions[] = {{"--help"},
                                    {"--version"},
                                    {"--output", true},
                                    {"-o", true, "--output"},
                                    {"--from", true},
                                    {"--split", true},
                                    {"--rot13"},
                                    {"--unique"},
                                    {"--max-lines", true},
                                    {"--max-width", true},
                                    {"--strict"},
                                    {"--quiet"},
                                    {"--codes", true},
                                    {"--keep-codes"}};

// The place of a name here is cast to EntryKind, so the order must stay that of the enumerators.
constexpr std::string_view kSplitNames[] = {"percent", "stars", "blank"};

int misused(std::ostream& err, std::string_view misuse) {
  return misusedOptions(err, "gagwit-import", misuse);
}

// The count `text` names, 1 or more; nothing where it names none.
std::optional<std::uint64_t> countIn(std::string_view text) {
  std::uint64_t count = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  // The whole text must be the number: "12x" stops before its end and is refused, as are "0", an
  // empty text and a number too large for 64 bits. from_chars takes no leading space or plus sign
  // either.
  if (error != std::errc() || end != text.data() + text.size() || count == 0) return std::nullopt;
  return count;
}

// The import that `options` ask for; a misuse of their values in `misuse`.
ImportOptions importOptionsOf(const ParsedOptions& options, std::string& misuse) {
  // Each check below may overwrite `misuse`, so of several bad values the last one checked is
  // reported. The caller must look at `misuse` before it uses the result.
  ImportOptions import;
  std::string_view from = options.valueOf("--from");
  // "auto" leaves import.from empty, which later tells ImportRun::open that the character set is
  // still to be found.
  if (options.has("--from") && from != "auto") {
    import.from = characterSetNamed(from);
    if (!import.from) {
      misuse = "unknown --from character set '" + std::string(from) +
               "'; the sets are auto, utf-8, windows-1252, latin-1, cp437";
    }
  }
  if (options.has("--split")) {
    std::string_view split = options.valueOf("--split");
    for (std::size_t i = 0; i < std::size(kSplitNames); ++i) {
      if (split == kSplitNames[i]) import.split = static_cast<EntryKind>(i);
    }
    if (!import.split) {
      misuse =
          "unknown --split kind '" + std::string(split) + "'; the kinds are percent, stars, blank";
    }
  }
  // Both limits follow the same rule, so each name is paired with the field it fills. An option
  // that is not given leaves its field as ImportOptions set it.
  for (auto [name, most] :
       {std::pair{"--max-lines", &import.maxLines}, std::pair{"--max-width", &import.maxWidth}}) {
    if (!options.has(name)) continue;
    std::optional<std::uint64_t> count = countIn(options.valueOf(name));
    if (!count)
      misuse = std::string(name) + " takes a number, 1 or more: '" +
               std::string(options.valueOf(name)) + "'";
    *most = count.value_or(0);
  }
  // Without --codes the default of defuseCodes stands, so the set is replaced only for a family
  // that has a name.
  if (options.has("--codes")) {
    std::optional<CodeFamily> family = codeFamilyNamed(options.valueOf("--codes"));
    if (family) import.defuseCodes = familiesOf(*family);
    if (!family) misuse = unknownFamily(options.valueOf("--codes"));
  }
  // This comes after --codes so that --keep-codes wins when both are given. An unknown family is
  // still a misuse then.
  if (options.has("--keep-codes")) {
    import.defuseCodes = 0;
    import.keepCtrlACodes = true;
  }
  import.rot13 = options.has("--rot13");
  import.unique = options.has("--unique");
  import.strict = options.has("--strict");
  return import;
}

// Writes to standard output; a failing write fails the import.
class OutputSink : public ByteSink {
 public:
  explicit OutputSink(System& system) : system_(system) {}
  void write(std::string_view bytes) override {
    // The system may take only part of the bytes. Those taken are cut from the front and the rest
    // is offered again; an interrupted call has taken none and is simply repeated.
    while (!bytes.empty()) {
      std::size_t count = 0;
      Error error = system_.writeConsole(1, bytes.data(), bytes.size(), count);
      if (error == EINTR) continue;
      // No bytes taken without an error would repeat forever, so it counts as a failure and is
      // given EIO as its reason.
      if (error != 0 || count == 0) {
        throw RunFailure{RunFailure::Kind::kWriteFailed, "standard output",
                         error != 0 ? error : EIO};
      }
      bytes.remove_prefix(count);
    }
  }
  // Nothing is held back in write, so there is nothing left to put out here.
  void close() override {}

 private:
  System& system_;
};

// One import, from its inputs to its output.
class ImportRun {
 public:
  // `report` is null under --quiet.
  ImportRun(System& system, const ImportOptions& options, std::ostream* report)
      : system_(system), options_(options), report_(report, options) {}

  int run(const std::vector<std::string_view>& inputs, std::optional<std::string> output,
          ByteSink& standardOutput, std::ostream& err);

 private:
  std::unique_ptr<ByteSource> open(std::string_view operand, const std::string& name);
  std::unique_ptr<ByteSource> heldInScratch(std::unique_ptr<ByteSource> input,
                                            const std::string& name);
  void refuseOutputAsInput(const std::string& name, const ByteSource& input);

  System& system_;
  ImportOptions options_;
  ImportReport report_;
  // Stays empty when the collection goes to standard output or the named file does not exist yet;
  // refuseOutputAsInput then has nothing to compare.
  std::optional<FileStatus> output_;  // the file -o names, where it is there
  std::string outputName_;
};

// Copies `input` into a scratch file that can be read twice, and returns that.
std::unique_ptr<ByteSource> ImportRun::heldInScratch(std::unique_ptr<ByteSource> input,
                                                     const std::string& name) {
  std::unique_ptr<ScratchFile> scratch;
  if (Error error = system_.createScratchFile(scratch)) {
    throw RunFailure{RunFailure::Kind::kOpenFailed, name, error,
                     "cannot hold it in a temporary file"};
  }
  std::vector<char> buffer(std::size_t{256} << 10);
  // The outer loop ends at a read of 0 bytes, the end of the input. The inner one goes on until
  // the scratch file has taken the whole piece, since a write may take less than it was offered.
  while (std::size_t got = input->read(buffer.data(), buffer.size())) {
    for (std::size_t done = 0; done < got;) {
      std::size_t count = 0;
      Error error = scratch->write(buffer.data() + done, got - done, count);
      if (error == EINTR) continue;
      if (error != 0 || count == 0) {
        throw RunFailure{RunFailure::Kind::kReadFailed, name, error ? error : EIO,
                         "cannot hold it in a temporary file"};
      }
      done += count;
    }
  }
  // The writes left the position at the end, so without this the first read would find no text.
  if (Error error = scratch->seek(0)) throw RunFailure{RunFailure::Kind::kReadFailed, name, error};
  return inputFrom(std::move(scratch), name);
}

// Opens the input `operand`, as the command line names it, as the text `name`.
std::unique_ptr<ByteSource> ImportRun::open(std::string_view operand, const std::string& name) {
  if (operand != kStandardInput) return openInput(system_, name, InputKind::kAnyFile);
  std::unique_ptr<ReadableFile> file;
  if (Error error = system_.openStandardInput(file)) {
    throw RunFailure{RunFailure::Kind::kOpenFailed, name, error};
  }
  std::unique_ptr<ByteSource> input = inputFrom(std::move(file), name);
  // Standard input is read once; a text whose character set is to be found is read twice.
  return options_.from ? std::move(input) : heldInScratch(std::move(input), name);
}

// Refuses the input `input`, of the text `name`, where it is the file the collection replaces.
void ImportRun::refuseOutputAsInput(const std::string& name, const ByteSource& input) {
  std::optional<SourceStamp> stamp = input.stamp();
  // A device and inode that are both 0 identify no file. Two such stamps would look equal, so they
  // are not compared.
  if (!output_ || !stamp || (stamp->device == 0 && stamp->inode == 0)) return;
  // Comparing device and inode instead of names also finds the output under another path or
  // through a hard link.
  if (stamp->device == output_->device && stamp->inode == output_->inode) {
    throw RunFailure{RunFailure::Kind::kDisplayIsInput, name, 0,
                     "it is the output file, " + outputName_ + ", which is replaced"};
  }
}

int ImportRun::run(const std::vector<std::string_view>& inputs, std::optional<std::string> output,
                   ByteSink& standardOutput, std::ostream& err) {
  // Declared before `file`, so it is destroyed after the sink that it handed out.
  std::optional<ReplacementSet> replacement;
  std::unique_ptr<ByteSink> file;
  ByteSink* sink = &standardOutput;
  outputName_ = output ? shownBytes(*output) : "standard output";
  if (output) {
    FileStatus status;
    // Taken before the replacement is set up, so that it describes the file as it was when the run
    // began. A status that fails is no error here, as the output may be a new file.
    if (system_.status(*output, status) == 0 && status.identified) output_ = status;
    replacement.emplace(system_);
    file = replacement->add(*output);
    sink = file.get();
  }
  // One import takes all the inputs, so that their jokes end up in a single collection.
  JokeImport import(options_, *sink, report_);
  for (std::string_view input : inputs) {
    std::string name(input == kStandardInput ? "standard input" : input);
    std::unique_ptr<ByteSource> source = open(input, name);
    // Checked for each input before any of its text is read.
    refuseOutputAsInput(name, *source);
    report_.startText(name);
    TextSummary summary;
    if (std::optional<StrictRefusal> refusal = import.addText(name, *source, summary)) {
      err << "gagwit-import: " << shownBytes(name) << ", line " << refusal->line << ", column "
          << refusal->column << ": a character CP437 lacks, which --strict does not change\n";
      // Leaves before the commit below, so the file that -o names is not replaced. The inputs
      // after this one are not opened.
      return kImportRefused;
    }
    report_.textRead(summary);
  }
  // finish comes once, after the last input, and an import without a joke also leaves before the
  // commit.
  if (import.finish() == 0) {
    err << "gagwit-import: no joke to write: every entry was left out\n";
    return kImportFailed;
  }
  // The order matters: the sink is closed before the commit puts the file in place, and the report
  // comes last, so that a close or commit that throws is not followed by word of a finished
  // collection.
  sink->close();
  if (replacement) replacement->commit();
  report_.finished(import, outputName_);
  return kImportWritten;
}

// What went wrong, for the sysop: the file and the system's reason.
void reportFailure(const RunFailure& failure, std::ostream& err) {
  // The output given as an input counts as a failed read, since it is the input's name that is
  // shown.
  const char* doing = failure.kind == RunFailure::Kind::kOpenFailed       ? "cannot open "
                      : failure.kind == RunFailure::Kind::kReadFailed     ? "cannot read "
                      : failure.kind == RunFailure::Kind::kDisplayIsInput ? "cannot read "
                                                                          : "cannot write ";
  std::string reason = failure.reason;
  // Both parts are shown where there are two, as in "cannot hold it in a temporary file: " and the
  // system's text. An error of 0 has no such text, so the reason stands alone, or "not a file"
  // where that is empty too.
  if (failure.error != 0) {
    reason += (reason.empty() ? "" : ": ") + errorText(failure.error);
  } else if (reason.empty()) {
    reason = "not a file";
  }
  err << "gagwit-import: " << doing << shownBytes(failure.name) << ": " << reason << "\n";
}

}  // namespace

int runImport(std::span<const char* const> arguments, System& system, ByteSink& standardOutput,
              std::ostream& out, std::ostream& err) {
  ParsedOptions options = parseGnuOptions(arguments, kOptions);
  if (!options.misuse.empty()) return misused(err, options.misuse);
  // Looked at before the values of the other options, so --help with --max-lines=0 still shows the
  // help. A misuse found by the parser itself comes first.
  std::string_view answer = options.firstOf({"--help", "--version"});
  if (!answer.empty()) {
    out << (answer == "--help" ? kUsage : kVersion) << std::flush;
    return kImportWritten;
  }
  std::string misuse;
  ImportOptions import = importOptionsOf(options, misuse);
  if (!misuse.empty()) return misused(err, misuse);
  if (options.operands.empty())
    return misused(err, "no file named: name a joke file, or - for standard input");
  std::optional<std::string> output;
  // "-o -" leaves `output` empty, just as no -o does, and the collection goes to standard output.
  if (options.has("--output") && options.valueOf("--output") != kStandardInput) {
    output = std::string(options.valueOf("--output"));
  }
  ImportRun run(system, import, options.has("--quiet") ? nullptr : &err);
  // Stays at failure when run throws, as the assignment below is then not reached.
  int status = kImportFailed;
  try {
    status = run.run(options.operands, output, standardOutput, err);
  } catch (const RunFailure& failure) {
    reportFailure(failure, err);
  }
  err.flush();
  return status;
}

int runImportProgram(int argc, const char* const* argv) {
  return runOnConsole([&](System& system, std::ostream& out, std::ostream& err) {
    // Collection bytes go straight to the system through this sink and not through `out`, whose
    // buffer drops a write that fails. Here such a failure has to end the import.
    OutputSink standardOutput(system);
    return runImport(programArguments(argc, argv), system, standardOutput, out, err);
  });
}

}  // namespace gagwit
