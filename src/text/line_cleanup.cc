#include "text/line_cleanup.h"

#include <algorithm>
#include <cstddef>

namespace gagwit {
namespace {

constexpr char kBackspace = '\b';
constexpr char kCtrlA = '\x01';

bool isControl(char c) {
  auto byte = static_cast<unsigned char>(c);
  return (byte < 0x20 && c != '\t' && c != '\x1b') || byte == 0x7f;
}

// The character that `earlier` struck over by `later` shows.
char struckOver(char earlier, char later) { return later == '_' ? earlier : later; }

}  // namespace

bool cleanLine(std::string& line, LineCleanup& cleanup, bool keepCtrlACodes) {
  if (std::none_of(line.begin(), line.end(), isControl)) return false;
  std::string clean;
  clean.reserve(line.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    bool code = c == kCtrlA && i + 1 < line.size() && !isControl(line[i + 1]);
    if (code && keepCtrlACodes) {
      clean.append(line, i, 2);
      ++i;
    } else if (code) {
      ++cleanup.ctrlACodes;
      ++i;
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
