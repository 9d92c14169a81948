/*
 * Writes a joke's screen to two files at once, one plain and one with colour sequences.
 * writeDisplayFiles() sends heading, joke lines and closing through a DisplayFilePair, whose
 * writeBoth() keeps the two in step. A pair from create() also owns the ReplacementSet its files
 * were added to, and close() commits that set once both writers are closed.
 * refuseUnsafeDisplayNames() works apart from the pair: it throws a RunFailure if two of the files
 * a run writes are the same, or if one is an input.
 */
#include "display/display_files.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "base/run_failure.h"
#include "display/colour_table.h"
#include "display/rotation_file.h"
#include "display/spare_files.h"
#include "jokes/joke_selection.h"
#include "text/file_names.h"

namespace gagwit {
namespace {

constexpr std::string_view kSpaceLine = " ";

}  // namespace

// Sets no replacement_, so close() closes the two writers and commits nothing.
DisplayFilePair::DisplayFilePair(TextLineWriter plain, TextLineWriter colour)
    : plain_(std::move(plain)), colour_(std::move(colour)) {}

DisplayFilePair::DisplayFilePair(std::unique_ptr<ReplacementSet> replacement, TextLineWriter plain,
                                 TextLineWriter colour)
    : replacement_(std::move(replacement)), plain_(std::move(plain)), colour_(std::move(colour)) {}

DisplayFilePair DisplayFilePair::create(const std::string& plainFile, const std::string& colourFile,
                                        System& system, std::vector<HeldName> places,
                                        std::vector<FileIdentity> inputs) {
  // The set is on the heap, so its address stays the same when the pair takes it over.
  auto replacement = std::make_unique<ReplacementSet>(system);
  replacement->refuseInputs(std::move(inputs));
  // The inputs to refuse are handed over first, and both names are locked before either file is
  // added.
  replacement->lock({plainFile, colourFile}, std::move(places));
  TextLineWriter plain(replacement->add(plainFile));
  TextLineWriter colour(replacement->add(colourFile));
  return DisplayFilePair(std::move(replacement), std::move(plain), std::move(colour));
}

void DisplayFilePair::writeBoth(std::string_view line, std::string_view code) {
  plain_.writeLine(line);
  // Reuses the member's storage, so that a line does not need a new string each time.
  colourLine_.assign(code).append(line);
  colour_.writeLine(colourLine_);
}

void DisplayFilePair::writeHeading(std::string_view title, std::string_view titleCode,
                                   FrameTokens frame) {
  // An empty token writes no line at all, so the heading is 8 lines without a clear token and 9
  // with one.
  if (!frame.clear.empty()) writeBoth(frame.clear);
  for (int i = 0; i < 5; ++i) writeBoth(kSpaceLine);
  writeBoth(title, titleCode);
  for (int i = 0; i < 2; ++i) writeBoth(kSpaceLine);
}

void DisplayFilePair::writeJokeLine(std::string_view line, std::string_view jokeCode) {
  writeBoth(line, jokeCode);
}

void DisplayFilePair::writeClosing(FrameTokens frame) {
  for (int i = 0; i < 3; ++i) writeBoth(kSpaceLine);
  if (!frame.pause.empty()) writeBoth(frame.pause);
  // Goes to the colour file alone, which therefore has one line more than the plain one.
  colour_.writeLine(kResetCode);
}

void DisplayFilePair::replaceAlongside(const std::string& name, std::string_view content,
                                       const std::string& like) {
  // Needs a pair that has a replacement set, as create() makes it, and has to come before close(),
  // so that the file is in the set when it is committed.
  std::unique_ptr<ByteSink> sink = replacement_->add(name, like);
  sink->write(content);
  sink->close();
}

void DisplayFilePair::close() {
  plain_.close();
  colour_.close();
  // Comes last: if closing either writer throws, the commit is not reached.
  if (replacement_) replacement_->commit();
}

void refuseUnsafeDisplayNames(System& system, const std::string& plainName,
                              const std::string& colourName, const HeldName& plainPlace,
                              const HeldName& colourPlace,
                              const std::vector<FileIdentity>& inputIdentities, bool rotation) {
  // Every file a run writes, each held against the inputs and against those before it: each
  // with the name it is reported by and how it is found.
  std::vector<std::pair<std::string, std::function<FileIdentity()>>> written = {
      {plainName, [&] { return identifyHeld(system, plainPlace, plainPlace.entry, plainName); }},
      {colourName,
       [&] { return identifyHeld(system, colourPlace, colourPlace.entry, colourName); }},
  };
  // Declared outside the `if` because the function stored below refers to it and runs later, in
  // the loop over `written`.
  std::string rotationName = rotationFileName(plainName);
  if (rotation) {
    written.push_back({rotationName, [&] { return identifyFile(system, rotationName); }});
  }
  for (const HeldName* place : {&plainPlace, &colourPlace}) {
    std::string lock = lockFileName(place->name);
    // `lock` and `place` change with each turn of this loop, so the stored function copies them;
    // `system` outlives it and is held by reference.
    written.push_back({lock, [&system, place, lock] {
                         return identifyHeld(system, *place, lockEntry(place->entry), lock);
                       }});
  }
  std::vector<FileIdentity> identities;
  for (const auto& [name, identify] : written) {
    FileIdentity identity = identify();
    auto same = [&](const FileIdentity& other) { return other == identity; };
    // The colour file first: where it is the plain file, the plain file is named.
    if (std::any_of(identities.begin(), identities.end(), same)) {
      // One identity so far means that this is the colour file matching the plain one. For later
      // files the message names the file being checked: a rotation file that is the colour file is
      // reported by the rotation name.
      throw RunFailure{RunFailure::Kind::kSameDisplayFile,
                       identities.size() == 1 ? plainName : name};
    }
    if (std::any_of(inputIdentities.begin(), inputIdentities.end(), same)) {
      throw RunFailure{RunFailure::Kind::kDisplayIsInput, name};
    }
    // Moved only now, since `same` refers to `identity` in both checks above.
    identities.push_back(std::move(identity));
  }
}

void writeDisplayFiles(const JokeConfig& config, TextLineReader& reader, DisplayFilePair& pair,
                       std::uint64_t jokeNumber, const Checkpoints* checkpoints,
                       CodeFamily family) {
  FrameTokens frame = frameTokensOf(family);
  pair.writeHeading(config.title, colourCodeFor(config.titleColour), frame);
  // A colour name outside the table gives an empty code, and its lines then go to the colour file
  // without a sequence.
  std::string_view jokeCode = colourCodeFor(config.jokeColour);
  extractJoke(
      reader, jokeNumber, [&](std::string_view line) { pair.writeJokeLine(line, jokeCode); },
      checkpoints);
  // The pair is left open: the caller may still add files with replaceAlongside() and must call
  // close() to finish.
  pair.writeClosing(frame);
}

}  // namespace gagwit
