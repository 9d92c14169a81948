/*
 * Fills a JokeConfig from successive lines, the order of the field list being the order of the
 * lines in the file.
 */
#include "text/joke_config.h"

#include "base/ascii.h"

namespace gagwit {

JokeConfig readConfig(TextLineReader& reader,
                      const std::function<void(std::string_view line)>& onLine) {
  JokeConfig config;
  for (std::string* field : {&config.title, &config.dataFile, &config.titleColour,
                             &config.jokeColour, &config.colourFile, &config.plainFile}) {
    *field = reader.readLine();
    if (onLine) onLine(*field);
  }
  // Done after the loop, so onLine has seen the colour names as they were written.
  config.titleColour = upperCaseAscii(config.titleColour);
  config.jokeColour = upperCaseAscii(config.jokeColour);
  return config;
}

}  // namespace gagwit
