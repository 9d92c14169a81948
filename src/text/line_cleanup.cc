#include "text/line_cleanup.h"

#include <algorithm>
#include <cstddef>

namespace gagwit {
namespace {

constexpr char kBackspace = '\b';
constexpr char kCtrlA = '\x01';
constexpr char kCtrlC = '\x03';
constexpr char kCtrlO = '\x0f';

bool isControl(char c) {
  auto byte = static_cast<unsigned char>(c);
  return (byte < 0x20 && c != '\t' && c != '\x1b') || byte == 0x7f;
}

// The bytes of the code of control bytes that starts at `at` in `line`, or 0: a Ctrl-A and the
// byte after it, which Synchronet takes whole, itself a Ctrl-A too; a Ctrl-C and a byte, WWIV's
// colour; a Ctrl-O and two bytes, WWIV's macro. The bytes it takes are no other control byte.
std::size_t controlCodeSize(const std::string& line, std::size_t at) {
  auto taken = [&](std::size_t count) {
    return at + count < line.size() &&
           std::none_of(line.begin() + at + 1, line.begin() + at + 1 + count, isControl);
  };
  switch (line[at]) {
    case kCtrlA:
      return taken(1) || (at + 1 < line.size() && line[at + 1] == kCtrlA) ? 2 : 0;
    case kCtrlC:
      return taken(1) ? 2 : 0;
    case kCtrlO:
      return taken(2) ? 3 : 0;
    default:
      return 0;
  }
}

// The character that `earlier` struck over by `later` shows.
char struckOver(char earlier, char later) { return later == '_' ? earlier : later; }

}  // namespace

bool cleanLine(std::string& line, LineCleanup& cleanup, bool keepControlCodes) {
  if (std::none_of(line.begin(), line.end(), isControl)) return false;
  std::string clean;
  clean.reserve(line.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (std::size_t code = controlCodeSize(line, i)) {
      if (keepControlCodes) clean.append(line, i, code);
      if (!keepControlCodes) ++(c == kCtrlA ? cleanup.ctrlACodes : cleanup.wwivCodes);
      i += code - 1;
    } else if (c == kBackspace) {
      // A run of backspaces strikes as many characters before it over by as many after it.
      std::size_t run = line.find_first_not_of(kBackspace, i) - i;
      if (i + run > line.size()) run = line.size() - i;
      std::size_t after = i + run;
      std::size_t struck = std::min(run, clean.size());
      while (struck > 0 &&
             (after + struck > line.size() ||
              std::any_of(line.begin() + after, line.begin() + after + struck, isControl))) {
        --struck;
      }
      for (std::size_t k = 0; k < struck; ++k) {
        char& earlier = clean[clean.size() - struck + k];
        earlier = struckOver(earlier, line[after + k]);
      }
      cleanup.overstrikes += struck;
      cleanup.controls += run - struck;
      i = after + struck - 1;
    } else if (isControl(c)) {
      ++cleanup.controls;
    } else {
      clean += c;
    }
  }
  line = std::move(clean);
  return true;
}

}  // namespace gagwit
