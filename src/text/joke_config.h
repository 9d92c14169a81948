#ifndef GAGWIT_TEXT_JOKE_CONFIG_H_
#define GAGWIT_TEXT_JOKE_CONFIG_H_

#include <string>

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
// throws RunFailure (kEndOfFile), as any failing read does.
JokeConfig readConfig(TextLineReader& reader);

}  // namespace gagwit

#endif  // GAGWIT_TEXT_JOKE_CONFIG_H_
