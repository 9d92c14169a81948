#ifndef GAGWIT_TEXT_JOKE_CONFIG_H_
#define GAGWIT_TEXT_JOKE_CONFIG_H_

#include <functional>
#include <string>
#include <string_view>

#include "text/text_lines.h"

namespace gagwit {

// The six lines of a configuration file, by position. Every byte is kept as read, spaces
// included; only the two colour names are upper-cased.
struct JokeConfig {
  std::string title;        // line 1: the heading of both display files
  std::string dataFile;     // line 2: the joke data file
  std::string titleColour;  // line 3: colour name of the heading, upper-cased
  std::string jokeColour;   // line 4: colour name of the joke lines, upper-cased
  std::string colourFile;   // line 5: the colour display file
  std::string plainFile;    // line 6: the plain display file
};

// Reads the first six lines of `reader`; nothing after them is read. A file that ends sooner
// throws RunFailure (kEndOfFile), as any failing read does. Each line read is handed to `onLine`
// too, where one is given, as it is read.
JokeConfig readConfig(TextLineReader& reader,
                      const std::function<void(std::string_view line)>& onLine = {});

}  // namespace gagwit

#endif  // GAGWIT_TEXT_JOKE_CONFIG_H_
