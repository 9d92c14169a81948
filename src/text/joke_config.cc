#include "text/joke_config.h"

namespace gagwit {

std::string upperCaseAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

JokeConfig readConfig(TextLineReader& reader) {
  JokeConfig config;
  for (std::string* field : {&config.title, &config.dataFile, &config.titleColour,
                             &config.jokeColour, &config.colourFile, &config.plainFile}) {
    *field = reader.readLine();
  }
  config.titleColour = upperCaseAscii(config.titleColour);
  config.jokeColour = upperCaseAscii(config.jokeColour);
  return config;
}

}  // namespace gagwit
