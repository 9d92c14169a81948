#ifndef GAGWIT_STEPS_RUN_STEPS_H_
#define GAGWIT_STEPS_RUN_STEPS_H_

// The steps a run of gagwit takes before it writes, taken the same way by gagwit-check, which
// reports what they find instead of writing. Each step throws the RunFailure that fails a run
// there; the driver that takes it decides what the failure means.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/run_failure.h"
#include "os/system.h"
#include "text/file_names.h"
#include "text/joke_config.h"
#include "text/text_lines.h"

namespace gagwit {

class RunSteps {
 public:
  explicit RunSteps(System& system) : system_(system) {}

  // Finds the configuration file that `argumentText` names and reads its six lines, handing
  // each to `onLine` as well, where one is given.
  void readConfiguration(const std::string& argumentText,
                         const std::function<void(std::string_view line)>& onLine = {});

  // Finds the joke data file and opens it from its start: it must be a regular file.
  // REQUIRES: readConfiguration() has succeeded.
  TextLineReader openData();
  // The same file's bytes, for a reader of the caller's own.
  std::unique_ptr<ByteSource> openDataBytes();
  // Makes `data` read the file openData opened again from its start: the file counted, held
  // open, whatever has been renamed over its name or removed since.
  void rewindData(TextLineReader& data);

  // The jokes between `separators` separator lines of the data file: one fewer. Fewer than two
  // separators hold no joke, and throw RunFailure (kNoJokes) naming the data file as found.
  std::uint64_t jokesAmong(std::uint64_t separators) const;

  // Finds both display files, then holds their folders and refuses names that would overwrite
  // each other or an input, the rotation file's with `rotation` (--no-repeat) and the lock
  // files' included; with `rotation`, refuses a plain display file that cannot be replaced, or a
  // rotation file that is no file. The steps after it, in both programs: the locks, the files
  // left by runs cut short, the display files' owners and modes, then the rotation's reading.
  // REQUIRES: openData() has succeeded.
  void findDisplayFiles();
  void refuseUnsafeDisplayFiles(bool rotation);

  // The places of both display files, plain then colour, as refuseUnsafeDisplayFiles held them.
  // REQUIRES: refuseUnsafeDisplayFiles() has succeeded.
  std::vector<HeldName> displayPlaces() const { return {plainPlace_, colourPlace_}; }
  // The inputs as they were opened, the configuration file and the collection, which no file
  // written may be.
  std::vector<FileIdentity> inputIdentities() const { return {configIdentity_, dataIdentity_}; }

  // A display file's name (or its rotation file's) as the configuration gives it, for messages,
  // from its name as found; any other name as it is.
  const std::string& asConfigured(const std::string& name) const;
  // `failure` naming its file so.
  RunFailure asConfigured(RunFailure failure) const;

  const JokeConfig& config() const { return config_; }
  // The files as found, case and all.
  const std::string& configName() const { return configName_; }
  const std::string& dataName() const { return dataName_; }
  const std::string& plainName() const { return plainName_; }
  const std::string& colourName() const { return colourName_; }

 private:
  System& system_;
  FoundFolders foundFolders_;
  std::string configName_;
  JokeConfig config_;
  std::string dataName_;
  std::string plainName_;
  std::string colourName_;
  HeldFolders heldFolders_;
  HeldName plainPlace_;
  HeldName colourPlace_;
  FileIdentity configIdentity_;
  FileIdentity dataIdentity_;
  std::string rotationName_;            // beside the plain display file, as found
  std::string configuredRotationName_;  // the same, as the configuration names it
};

}  // namespace gagwit

#endif  // GAGWIT_STEPS_RUN_STEPS_H_
