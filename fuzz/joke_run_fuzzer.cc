// Reads a configuration and a joke data file from memory and writes the display pair into memory,
// checking the plain file against what the line model says the chosen joke is. Input: one seed
// byte, one byte giving the configuration's length, the configuration, then the data file.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/run_failure.h"
#include "display/colour_table.h"
#include "display/display_files.h"
#include "jokes/joke_selection.h"
#include "testing/bulletin.h"
#include "testing/line_model.h"
#include "testing/string_io.h"
#include "text/joke_config.h"

namespace {

using namespace gagwit;
using gagwit::testing::StringSink;
using gagwit::testing::StringSource;

TextLineReader readerOf(const std::string& bytes) {
  return TextLineReader(std::make_unique<StringSource>(bytes, 7), "fuzz");
}

// The lines of joke `number` by the model.
std::vector<std::string> modelJoke(const std::string& data, std::uint64_t number) {
  std::vector<std::string> joke;
  std::uint64_t separators = 0;
  for (const std::string& line : testing::modelLines(data).lines) {
    if (line == "***") {
      if (++separators > number) break;
    } else if (separators == number) {
      joke.push_back(line);
    }
  }
  return joke;
}

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size < 2) return 0;
  std::uint64_t seed = bytes[0];
  std::size_t configSize = std::min<std::size_t>(bytes[1], size - 2);
  std::string configBytes(reinterpret_cast<const char*>(bytes) + 2, configSize);
  std::string data(reinterpret_cast<const char*>(bytes) + 2 + configSize, size - 2 - configSize);

  JokeConfig config;
  try {
    TextLineReader reader = readerOf(configBytes);
    config = readConfig(reader);
  } catch (const RunFailure&) {
    return 0;
  }
  Checkpoints checkpoints(data.size(), 1 + seed % 64);  // checkpoints close together
  TextLineReader counting = readerOf(data);
  std::uint64_t separators = countSeparators(counting, &checkpoints).separators;
  if (separators < 2) return 0;

  std::string plain;
  std::string colour;
  DisplayFilePair pair(TextLineWriter(std::make_unique<StringSink>(plain)),
                       TextLineWriter(std::make_unique<StringSink>(colour)));
  TextLineReader reader = readerOf(data);
  // Every joke lies before the last separator counted, so its lines were all read once already.
  std::uint64_t jokeNumber = chooseJokeNumber(separators, seed);
  // From the nearest checkpoint of the count: the same lines as the model reads from the start.
  writeDisplayFiles(config, reader, pair, jokeNumber, &checkpoints);
  pair.close();

  testing::Bulletin expected{config.title, modelJoke(data, jokeNumber),
                             std::string(colourCodeFor(config.titleColour)),
                             std::string(colourCodeFor(config.jokeColour))};
  check(plain == expected.plain());
  check(colour == expected.colour());
  return 0;
}
