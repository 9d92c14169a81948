#ifndef GAGWIT_DISPLAY_DISPLAY_FILES_H_
#define GAGWIT_DISPLAY_DISPLAY_FILES_H_

// The program's product: a plain display file and a colour display file with the same lines,
// framed by "@CLS@" and "@MORE@" (or another family's lines, see bbs_codes.h) for the program
// that shows them, the colour file followed by one line that resets the colours.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "display/replacement_set.h"
#include "jokes/checkpoints.h"
#include "os/system.h"
#include "text/bbs_codes.h"
#include "text/file_names.h"
#include "text/joke_config.h"
#include "text/text_lines.h"

namespace gagwit {

class DisplayFilePair {
 public:
  // A pair written through `plain` and `colour` as they are.
  DisplayFilePair(TextLineWriter plain, TextLineWriter colour);

  // Starts the plain file, then the colour file (names as found by resolveName), as new content
  // that replaces both files together when close() succeeds; until then both stay as they were.
  // `places` are where the two are held already (see ReplacementSet::lock), and no file written
  // may be one of `inputs`. Throws RunFailure (kCreateFailed, kDisplayIsInput) naming the file
  // that failed.
  static DisplayFilePair create(const std::string& plainFile, const std::string& colourFile,
                                System& system, std::vector<HeldName> places = {},
                                std::vector<FileIdentity> inputs = {});

  // Lines 1 to 9: `frame.clear` ("@CLS@"), five space lines, the title (after `titleCode` in the
  // colour file), two space lines; without a clear line, lines 1 to 8.
  void writeHeading(std::string_view title, std::string_view titleCode, FrameTokens frame);

  // One joke line, after `jokeCode` in the colour file.
  void writeJokeLine(std::string_view line, std::string_view jokeCode);

  // Three space lines, `frame.pause` ("@MORE@") where there is one, and in the colour file the
  // reset line.
  void writeClosing(FrameTokens frame);

  // Makes `content` the new content of the file `name` (as found), put in place with the pair and
  // after it, and put back with it; as root, given away like the display file `like` (see
  // ReplacementSet::add). Throws RunFailure (kCreateFailed, kWriteFailed) naming it.
  void replaceAlongside(const std::string& name, std::string_view content,
                        const std::string& like = {});

  // Finishes the plain file, then the colour file, and puts both in place. Throws RunFailure
  // (kWriteFailed) naming the file that failed.
  void close();

 private:
  DisplayFilePair(std::unique_ptr<ReplacementSet> replacement, TextLineWriter plain,
                  TextLineWriter colour);

  // Writes one line to the plain file, then, after `code`, to the colour file.
  void writeBoth(std::string_view line, std::string_view code = {});

  std::unique_ptr<ReplacementSet> replacement_;  // outlives the writers into it
  TextLineWriter plain_;
  TextLineWriter colour_;
  std::string colourLine_;
};

// Refuses files a run would write that reach one file, symbolic and hard links followed and
// case looked up: the two display files, with `rotation` the rotation file, and the lock files
// beside the display files (`plainPlace`, `colourPlace` as holdName holds them), against the
// inputs (`inputs`, the files the run read) and against each other. Throws RunFailure
// (kDisplayIsInput for an input, kSameDisplayFile for another file written) naming the file
// written. The temporaries are new files, made only where no file is.
void refuseUnsafeDisplayNames(System& system, const std::string& plainName,
                              const std::string& colourName, const HeldName& plainPlace,
                              const HeldName& colourPlace, const std::vector<FileIdentity>& inputs,
                              bool rotation);

// The whole writing phase: the heading, joke `jokeNumber` of the data file, read by `reader` from
// its start (or from the nearest of `checkpoints`, as extractJoke does), and the closing lines,
// in the frame of `family`.
void writeDisplayFiles(const JokeConfig& config, TextLineReader& reader, DisplayFilePair& pair,
                       std::uint64_t jokeNumber, const Checkpoints* checkpoints = nullptr,
                       CodeFamily family = CodeFamily::kPcboard);

}  // namespace gagwit

#endif  // GAGWIT_DISPLAY_DISPLAY_FILES_H_
