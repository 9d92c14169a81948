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

// `report` with each time that gagwit-check gives as "written YYYY-MM-DD HH:MM" made
// "written DATE", so that a test need not know the clock or the time zone.
inline std::string withTimesMasked(std::string report) {
  const std::string written = "written ";
  const std::string shape = "dddd-dd-dd dd:dd";
  for (std::size_t at = report.find(written); at != std::string::npos;
       at = report.find(written, at + 1)) {
    std::size_t from = at + written.size();
    bool time = report.size() >= from + shape.size();
    for (std::size_t i = 0; time && i < shape.size(); ++i) {
      char c = report[from + i];
      time = shape[i] == 'd' ? c >= '0' && c <= '9' : c == shape[i];
    }
    if (time) report.replace(from, shape.size(), "DATE");
  }
  return report;
}

// What the display files hold before a run, unlike anything a run writes.
inline const std::string kEarlierPlain = "earlier plain bulletin\r\n";
inline const std::string kEarlierColour = "earlier colour bulletin\r\n";

}  // namespace gagwit::testing

#endif  // GAGWIT_TESTING_FIXTURES_H_
