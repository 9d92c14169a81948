// Checks the line reader, reading lines, blocks of lines and skipping them, against the
// byte-by-byte model of the line rules; the survey of a collection read in blocks against the
// survey of its lines one by one; and the survey of a file's bytes against itself handed the file
// whole. The first input byte chooses how many bytes each read hands out; the rest is the file.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "jokes/file_bytes_survey.h"
#include "testing/line_model.h"
#include "testing/survey_model.h"

namespace {

// Whether the survey of `file` read in blocks finds what the survey of its lines finds.
bool blocksSurveyAsLines(const std::string& file, std::size_t chunk) {
  return gagwit::testing::surveyFindings(gagwit::testing::surveyInBlocks(file, chunk, 3)) ==
         gagwit::testing::surveyFindings(gagwit::testing::surveyLineByLine(file, chunk, 3));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::size_t chunk = 1 + data[0] % 64;
  std::string file(reinterpret_cast<const char*>(data) + 1, size - 1);
  gagwit::testing::ModelLines expected = gagwit::testing::modelLines(file);
  gagwit::testing::ModelLines read = gagwit::testing::readerLines(file, chunk);
  if (read.lines != expected.lines || read.tooLong != expected.tooLong) std::abort();
  bool blocksSound = true;
  gagwit::testing::ModelLines inBlocks =
      gagwit::testing::blockReaderLines(file, chunk, blocksSound);
  if (!blocksSound || inBlocks.lines != expected.lines || inBlocks.tooLong != expected.tooLong)
    std::abort();
  if (!blocksSurveyAsLines(file, chunk)) std::abort();
  if (gagwit::testing::skippedCount(file, "***", chunk) != gagwit::testing::modelCount(file, "***"))
    std::abort();
  bool skipped = false;
  bool modelled = false;
  std::string after =
      gagwit::testing::lineAfterSkipping(file, "***", 1 + data[0] % 3, chunk, skipped);
  std::string expectedAfter =
      gagwit::testing::modelLineAfter(file, "***", 1 + data[0] % 3, modelled);
  if (skipped != modelled || after != expectedAfter) std::abort();
  gagwit::FileBytesSurvey whole;
  whole.add(file);
  whole.finish();
  gagwit::FileBytesSurvey pieces;
  for (std::size_t at = 0; at < file.size(); at += chunk)
    pieces.add(std::string_view(file).substr(at, chunk));
  pieces.finish();
  if (pieces.lfSeparators().first != whole.lfSeparators().first ||
      pieces.lfSeparators().count != whole.lfSeparators().count ||
      pieces.percentLines().first != whole.percentLines().first ||
      pieces.textAfterCtrlZ() != whole.textAfterCtrlZ() ||
      pieces.separatorsAfterCtrlZ() != whole.separatorsAfterCtrlZ()) {
    std::abort();
  }
  return 0;
}
