#ifndef GAGWIT_TESTING_FIXTURES_H_
#define GAGWIT_TESTING_FIXTURES_H_

// For tests: the small files that runs are given, written once for every test.

#include <string>
#include <vector>

namespace gagwit::testing {

// `lines`, each followed by CR LF, as the program's files hold them.
inline std::string crlf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// A configuration titled "Joke", in yellow, its jokes in grey, naming the joke data file `data`
// and the display files `colour` and `plain`.
inline std::string configFor(const std::string& data, const std::string& colour,
                             const std::string& plain) {
  return crlf({"Joke", data, "yellow", "grey", colour, plain});
}

// What the display files hold before a run, unlike anything a run writes.
inline const std::string kEarlierPlain = "earlier plain bulletin\r\n";
inline const std::string kEarlierColour = "earlier colour bulletin\r\n";

}  // namespace gagwit::testing

#endif  // GAGWIT_TESTING_FIXTURES_H_
