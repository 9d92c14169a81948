/*
 * Runs the import program: checks the command line, reads each input in turn through one
 * JokeImport, and puts the collection on standard output or in a file. runImport turns the options
 * into an ImportRun, whose run method opens the sink, feeds the inputs and commits the replacement
 * last, so that an early return or a failure before then leaves the commit undone. Failures travel
 * as RunFailure exceptions up to runImport, which words them for the error stream, while refusals
 * return their own status.
 */
#include "import/import_driver.h"

#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error_text.h"
#include "base/run_failure.h"
#include "console/argument_text.h"
#include "console/console_output.h"
#include "console/program_options.h"
#include "display/replacement_set.h"
#include "import/import_options.h"
#include "import/import_report.h"
#include "text/input_file.h"
#include "text/shown_bytes.h"

namespace gagwit {
namespace {

constexpr std::string_view kStandardInput = "-";

int misused(std::ostream& err, std::string_view misuse) {
  return misusedOptions(err, "gagwit-import", misuse);
}

// Writes to standard output; a failing write fails the import.
class OutputSink : public ByteSink {
 public:
  explicit OutputSink(System& system) : system_(system) {}
  void write(std::string_view bytes) override {
    // The lambda may write less than it was given and reports how much in count; writeWhole is
    // there to get the whole of the bytes out.
    Error error = writeWhole(bytes.data(), bytes.size(),
                             [this](const char* part, std::size_t size, std::size_t& count) {
                               return system_.writeConsole(1, part, size, count);
                             });
    if (error != 0) throw RunFailure{RunFailure::Kind::kOutputFailed, "standard output", error};
  }
  // Nothing is held back here, as each write has already gone to the system, so there is nothing
  // to finish.
  void close() override {}

 private:
  System& system_;
};

// Holds what is written in a scratch file, and writes it all to `target` as it is closed: a
// device written in place gets nothing before every input has been read.
class HeldSink : public ByteSink {
 public:
  HeldSink(System& system, std::unique_ptr<ByteSink> target, std::string name)
      : target_(std::move(target)), name_(std::move(name)) {
    // The scratch file is made at construction, so a system that cannot provide one fails the
    // import before an input is read. fail uses name_, which the initializer list has set by then.
    if (Error error = system.createScratchFile(scratch_)) fail(error);
  }

  void write(std::string_view bytes) override {
    Error error = writeWhole(bytes.data(), bytes.size(),
                             [this](const char* part, std::size_t size, std::size_t& count) {
                               return scratch_->write(part, size, count);
                             });
    if (error != 0) fail(error);
  }

  // Must be called for the target to get anything: a HeldSink destroyed without it drops what it
  // holds. The scratch file is rewound first, because the writes left its position at the end,
  // then copied in pieces of 256 KiB until a read gives 0 bytes. A failure of the target itself
  // passes through as the target throws it, not as kOutputNotHeld.
  void close() override {
    if (Error error = scratch_->seek(0)) fail(error);
    std::vector<char> buffer(std::size_t{256} << 10);
    for (;;) {
      std::size_t got = 0;
      Error error =
          retryingInterrupted([&] { return scratch_->read(buffer.data(), buffer.size(), got); });
      if (error != 0) fail(error);
      if (got == 0) break;
      target_->write(std::string_view(buffer.data(), got));
    }
    target_->close();
  }

 private:
  [[noreturn]] void fail(Error error) {
    throw RunFailure{RunFailure::Kind::kOutputNotHeld, name_, error,
                     "cannot hold the collection in a temporary file"};
  }

  std::unique_ptr<ScratchFile> scratch_;
  std::unique_ptr<ByteSink> target_;
  std::string name_;
};

// One import, from its inputs to its output.
class ImportRun {
 public:
  ImportRun(System& system, const ImportOptions& options, std::ostream* report, bool verbose)
      : system_(system), options_(options), report_(report, options, verbose) {}

  int run(const std::vector<std::string_view>& inputs, std::optional<std::string> output,
          bool addTo, ByteSink& standardOutput, std::ostream& err);

 private:
  bool addCollection(JokeImport& import, const std::string& name, std::ostream& err);
  std::unique_ptr<ByteSource> open(std::string_view operand, const std::string& name);
  std::unique_ptr<ByteSource> heldInScratch(std::unique_ptr<ByteSource> input,
                                            const std::string& name);
  void refuseOutputAsInput(const std::string& name, const ByteSource& input);

  System& system_;
  ImportOptions options_;
  ImportReport report_;
  // Set by run before an input is opened; while it is empty, refuseOutputAsInput lets every input
  // pass.
  std::optional<FileStatus> output_;  // the file -o names, where it is there
  std::string outputName_;
};

// Copies `input` into a scratch file that can be read twice, and returns that.
std::unique_ptr<ByteSource> ImportRun::heldInScratch(std::unique_ptr<ByteSource> input,
                                                     const std::string& name) {
  // The whole input is copied before this returns, so standard input has been read to its end by
  // then. Trouble with the scratch file is reported as kInputNotHeld under the input's name, since
  // that is the name the user knows.
  std::unique_ptr<ScratchFile> scratch;
  if (Error error = system_.createScratchFile(scratch)) {
    throw RunFailure{RunFailure::Kind::kInputNotHeld, name, error,
                     "cannot hold it in a temporary file"};
  }
  std::vector<char> buffer(std::size_t{256} << 10);
  while (std::size_t got = input->read(buffer.data(), buffer.size())) {
    Error error = writeWhole(buffer.data(), got,
                             [&scratch](const char* part, std::size_t size, std::size_t& count) {
                               return scratch->write(part, size, count);
                             });
    if (error != 0) {
      throw RunFailure{RunFailure::Kind::kInputNotHeld, name, error,
                       "cannot hold it in a temporary file"};
    }
  }
  if (Error error = scratch->seek(0))
    throw RunFailure{RunFailure::Kind::kInputNotHeld, name, error};
  return inputFrom(std::move(scratch), name);
}

// Opens the input `operand`, as the command line names it, as the text `name`.
std::unique_ptr<ByteSource> ImportRun::open(std::string_view operand, const std::string& name) {
  // The test is on the operand and not on the name: run gives "-" the name "standard input", and a
  // real file may be called that too.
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
  // Compares device and inode rather than paths, so the output is recognised under another
  // spelling or a hard link as well. A stamp with both numbers 0 counts as no identity and is let
  // through. With --add-to, naming the collection again as an input is refused here too.
  std::optional<SourceStamp> stamp = input.stamp();
  if (!output_ || !stamp || (stamp->device == 0 && stamp->inode == 0)) return;
  if (stamp->device == output_->device && stamp->inode == output_->inode) {
    throw RunFailure{RunFailure::Kind::kOutputIsInput, name, 0,
                     "it is the output file, " + outputName_ + ", which is replaced"};
  }
}

// Takes the collection `name` that --add-to names as the start of the one written; false, and
// why in `err`, where it is none.
bool ImportRun::addCollection(JokeImport& import, const std::string& name, std::ostream& err) {
  std::unique_ptr<ByteSource> source = openInput(system_, name, InputKind::kAnyFile);
  std::optional<std::uint64_t> kept = import.addCollection(*source);
  // Tests whether there is a value, not whether it is 0: a collection for which 0 comes back is
  // still accepted.
  if (!kept) {
    err << "gagwit-import: " << shownBytes(name)
        << " holds no line of ***, so it is no joke collection: import it as a text with -o\n";
    return false;
  }
  report_.collectionRead(name, import);
  return true;
}

int ImportRun::run(const std::vector<std::string_view>& inputs, std::optional<std::string> output,
                   bool addTo, ByteSink& standardOutput, std::ostream& err) {
  // Locals are destroyed in reverse order, so on an early return or an exception the import goes
  // before the sink it writes to, and the sink before the set that made it.
  std::optional<ReplacementSet> replacement;
  std::unique_ptr<ByteSink> file;
  ByteSink* sink = &standardOutput;
  outputName_ = output ? shownBytes(*output) : "standard output";
  if (output) {
    FileStatus status;
    // A failed query is no error at this point: an output that does not exist yet leaves output_
    // empty, as no input can be that file.
    if (system_.status(*output, status) == 0 && status.identified) output_ = status;
    replacement.emplace(system_);
    // Replaced whole, by rename, once every input has been read; never written in place.
    replacement->refuseInPlace();
    file = replacement->add(*output);
    // A target that is written in place has no commit to hold its bytes back, so HeldSink does it:
    // they reach the target only at sink->close() below, after the last input.
    if (replacement->writesInPlace()) {
      file = std::make_unique<HeldSink>(system_, std::move(file), *output);
    }
    sink = file.get();
  }
  JokeImport import(options_, *sink, report_);
  // Needs output to be set when addTo is, which runImport sees to. The old collection is taken
  // before the first input, so the new jokes are added to it.
  if (addTo && !addCollection(import, *output, err)) return kImportFailed;
  for (std::string_view input : inputs) {
    std::string name(input == kStandardInput ? "standard input" : input);
    std::unique_ptr<ByteSource> source = open(input, name);
    refuseOutputAsInput(name, *source);
    report_.startText(name);
    TextSummary summary;
    // Returns without closing the sink or committing, so one refused character stops the whole
    // import, including inputs read before it.
    if (std::optional<StrictRefusal> refusal = import.addText(name, *source, summary)) {
      err << "gagwit-import: " << shownBytes(name) << ", line " << refusal->line << ", column "
          << refusal->column << ": a character CP437 lacks, which --strict does not change\n";
      return kImportRefused;
    }
    report_.textRead(summary);
  }
  // finish comes while the sink is still open. A count of 0 ends the run ahead of the commit, so
  // an existing collection is not replaced by one without jokes.
  if (import.finish() == 0) {
    report_.foundNothing();
    err << "gagwit-import: no joke to " << (addTo ? "add" : "write") << ": every entry was left out"
        << (addTo ? "; " + outputName_ + " is as it was" : "") << "\n";
    return kImportFailed;
  }
  // The order matters: close completes the content, commit puts it in place, and the report of
  // success follows only when neither has thrown.
  sink->close();
  if (replacement) replacement->commit();
  report_.finished(import, outputName_);
  return kImportWritten;
}

// What the import could not do to the file of a failure of `kind`.
std::string_view failureVerb(RunFailure::Kind kind) {
  // A kind added to RunFailure falls to "cannot write" unless it is listed here. kOutputIsInput
  // counts as reading because the failure names the input.
  switch (kind) {
    case RunFailure::Kind::kOpenFailed:
      return "cannot open";
    case RunFailure::Kind::kReadFailed:
    case RunFailure::Kind::kOutputIsInput:
    case RunFailure::Kind::kInputNotHeld:
      return "cannot read";
    default:
      return "cannot write";
  }
}

// Why, in words: the failure's own and the system's reason.
std::string failureReason(const RunFailure& failure) {
  // With both parts the text is "cannot hold it in a temporary file: " and the system's words;
  // with one part, that part alone; with neither, "not a file".
  std::string reason = failure.reason;
  if (failure.error != 0) return reason + (reason.empty() ? "" : ": ") + errorText(failure.error);
  return reason.empty() ? "not a file" : reason;
}

// What went wrong, for the sysop: the file and the system's reason.
void reportFailure(const RunFailure& failure, std::ostream& err) {
  err << "gagwit-import: " << failureVerb(failure.kind) << ' ' << shownBytes(failure.name) << ": "
      << failureReason(failure) << "\n";
}

}  // namespace

int runImport(std::span<const char* const> arguments, System& system, ByteSink& standardOutput,
              std::ostream& out, std::ostream& err) {
  ParsedOptions options = parseGnuOptions(arguments, importKnownOptions());
  // Misuse is looked at before --help and --version, so a command line with a faulty option gets
  // no help text. Those two in turn come before the check for operands, as they need no file.
  if (!options.misuse.empty()) return misused(err, options.misuse);
  std::string_view answer = options.firstOf({"--help", "--version"});
  if (!answer.empty()) {
    out << (answer == "--help" ? kImportHelp : kImportVersion) << std::flush;
    return kImportWritten;
  }
  std::string misuse;
  ImportOptions import = importOptionsOf(options, misuse);
  if (!misuse.empty()) return misused(err, misuse);
  if (options.operands.empty())
    return misused(err, "no file named: name a joke file, or - for standard input");
  std::optional<std::string> output;
  // "-o -" leaves output empty, which is the same as giving no -o: the collection goes to
  // standardOutput.
  if (options.has("--output") && options.valueOf("--output") != kStandardInput) {
    output = std::string(options.valueOf("--output"));
  }
  bool addTo = options.has("--add-to");
  // Tests that the option is there, not its value, so "-o -" beside --add-to is refused as well.
  if (addTo && options.has("--output")) {
    return misused(err, "--add-to and -o both name the file to write: give one of them");
  }
  if (addTo && options.valueOf("--add-to") == kStandardInput) {
    return misused(err, "--add-to names a collection file, which standard input is not");
  }
  if (addTo) output = std::string(options.valueOf("--add-to"));
  // A null stream stands for --quiet and affects the report only; refusals and failures are still
  // written to err.
  ImportRun run(system, import, options.has("--quiet") ? nullptr : &err, options.has("--verbose"));
  // Stays as the result when run throws, since the assignment below is then skipped. Exceptions
  // other than RunFailure are not caught here.
  int status = kImportFailed;
  try {
    status = run.run(options.operands, output, addTo, standardOutput, err);
  } catch (const RunFailure& failure) {
    reportFailure(failure, err);
  }
  err.flush();
  return status;
}

int runImportProgram(int argc, const char* const* argv) {
  return runOnConsole([&](System& system, std::ostream& out, std::ostream& err) {
    // Built on the same system as the import and outlives it; a failing write to it throws inside
    // runImport, which reports it like any other RunFailure.
    OutputSink standardOutput(system);
    return runImport(programArguments(argc, argv), system, standardOutput, out, err);
  });
}

}  // namespace gagwit
