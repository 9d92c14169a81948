/*
 * Resolves the names in the configuration to files and keeps what each step learns for the later
 * ones. The configuration comes first, since the data and display names are taken from config_;
 * the identities stored while opening the two inputs are then what the display files are checked
 * against. foundFolders_ is shared by every name lookup, and heldFolders_ by both display places.
 * asConfigured goes the other way, from a found name back to the configured one.
 */
#include "steps/run_steps.h"

#include <cerrno>
#include <optional>

#include "display/display_files.h"
#include "display/rotation_file.h"
#include "text/file_names.h"
#include "text/input_file.h"

namespace gagwit {
namespace {

// Far more than any configuration line takes, NUL bytes and all.
constexpr std::uint64_t kMostConfigLineBytes = 1 << 20;

// The identity of an input as it was opened (`stamp`), or, for one that has none of its own (a
// device), of its name `name`.
FileIdentity identityOf(System& system, const std::optional<SourceStamp>& stamp,
                        const std::string& name) {
  // One nonzero number is enough to count as an identity; only a stamp with both at 0, or no
  // stamp, falls back to the name.
  if (stamp && (stamp->device != 0 || stamp->inode != 0)) {
    return {true, stamp->device, stamp->inode, {}};
  }
  return identifyFile(system, name);
}

}  // namespace

void RunSteps::readConfiguration(const std::string& argumentText,
                                 const std::function<void(std::string_view line)>& onLine) {
  configName_ = resolveName(system_, argumentText, foundFolders_);
  TextLineReader reader = TextLineReader::open(system_, configName_);
  configIdentity_ = identityOf(system_, reader.stamp(), configName_);
  // The limit, 1,048,576 bytes, has to be set before readConfig starts reading.
  reader.limitLineBytes(kMostConfigLineBytes);  // endless input, /dev/zero say, ends
  config_ = readConfig(reader, onLine);
  reader.close();
}

TextLineReader RunSteps::openData() {
  dataName_ = resolveName(system_, config_.dataFile, foundFolders_);
  TextLineReader reader = TextLineReader::open(system_, dataName_, InputKind::kRegularFile);
  // Taken from the open file's stamp where it has one, so a rename after the opening does not
  // change which file the display files are compared with.
  dataIdentity_ = identityOf(system_, reader.stamp(), dataName_);
  return reader;
}

std::unique_ptr<ByteSource> RunSteps::openDataBytes() {
  dataName_ = resolveName(system_, config_.dataFile, foundFolders_);
  std::unique_ptr<ByteSource> source = openInput(system_, dataName_, InputKind::kRegularFile);
  dataIdentity_ = identityOf(system_, source->stamp(), dataName_);
  return source;
}

void RunSteps::rewindData(TextLineReader& data) {
  // A source that cannot go back to its start becomes a read failure of the data file, with ESPIPE
  // as its error.
  if (!data.rewind()) throw RunFailure{RunFailure::Kind::kReadFailed, dataName_, ESPIPE};
}

std::uint64_t RunSteps::jokesAmong(std::uint64_t separators) const {
  // This check also guards the subtraction: 0 separators would wrap round to the largest 64-bit
  // number. Three separators give 2 jokes.
  if (separators < 2) throw RunFailure{RunFailure::Kind::kNoJokes, dataName_};
  return separators - 1;
}

void RunSteps::findDisplayFiles() {
  plainName_ = resolveName(system_, config_.plainFile, foundFolders_);
  colourName_ = resolveName(system_, config_.colourFile, foundFolders_);
  // Built from the resolved plain name, so it must follow that lookup; the configured form is kept
  // beside it for asConfigured.
  rotationName_ = rotationFileName(plainName_);
  configuredRotationName_ = rotationFileName(config_.plainFile);
}

void RunSteps::refuseUnsafeDisplayFiles(bool rotation) {
  // Both places are held before the check, which takes them as arguments.
  plainPlace_ = holdName(system_, plainName_, heldFolders_);
  colourPlace_ = holdName(system_, colourName_, heldFolders_);
  refuseUnsafeDisplayNames(system_, plainName_, colourName_, plainPlace_, colourPlace_,
                           inputIdentities(), rotation);
  if (rotation) refuseUnrotatable(system_, plainName_);
}

const std::string& RunSteps::asConfigured(const std::string& name) const {
  // The names stay empty until findDisplayFiles runs; without the empty tests, a failure with no
  // name would match one and be given a configured name. If both display files resolve to the same
  // name, the plain one's spelling is used.
  if (!plainName_.empty() && name == plainName_) return config_.plainFile;
  if (!colourName_.empty() && name == colourName_) return config_.colourFile;
  if (!rotationName_.empty() && name == rotationName_) return configuredRotationName_;
  return name;
}

RunFailure RunSteps::asConfigured(RunFailure failure) const {
  failure.name = asConfigured(failure.name);
  return failure;
}

}  // namespace gagwit
