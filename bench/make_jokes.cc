// Writes a deterministic joke collection of about the size asked for, in the joke data file
// format: a header line, then jokes of two to eleven lines between "***" lines, CR LF line ends.
// LAYOUT "bare" leaves the header out, so that the file starts with its first separator;
// "stars" ends every joke with a line "****", which looks like a separator and is none;
// "fortune" writes a fortune file in UTF-8, as Linux keeps them: jokes each followed by a line
// "%", LF line ends, and words with curly quotes, accents and dashes among the plain ones;
// "repeated" writes 5,600 short jokes (one to four lines) over and over, without a header, as a
// collection of many jokes that stand there hundreds of times each.
//
//   gagwit_make_jokes BYTES FILE [header|bare|stars|fortune|repeated]

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

int main(int argc, char** argv) {
  std::string layout = argc == 4 ? argv[3] : "header";
  bool fortune = layout == "fortune";
  bool repeated = layout == "repeated";
  if ((argc != 3 && argc != 4) ||
      (layout != "header" && layout != "bare" && layout != "stars" && !fortune && !repeated)) {
    std::fprintf(stderr,
                 "usage: gagwit_make_jokes BYTES FILE [header|bare|stars|fortune|repeated]\n");
    return 2;
  }
  const std::uint64_t target = std::strtoull(argv[1], nullptr, 10);
  std::FILE* out = std::fopen(argv[2], "wb");
  if (out == nullptr) return 1;
  static const char* const kWords[] = {
      "modem",   "sysop", "caller", "door", "game", "baud",  "carrier", "floppy",  "ANSI",
      "message", "base",  "node",   "why",  "did",  "the",   "a",       "cross",   "road",
      "because", "it",    "was",    "busy", "line", "never", "again",   "bulletin"};
  static const char* const kUtf8Words[] = {"\xe2\x80\x9cquoted\xe2\x80\x9d",
                                           "caf\xc3\xa9",
                                           "\xe2\x80\x94",
                                           "it\xe2\x80\x99s",
                                           "na\xc3\xafve",
                                           "\xe2\x80\xa6"};
  const char* const lineEnd = fortune ? "\n" : "\r\n";
  std::mt19937_64 random(20261222);
  if (repeated) {
    std::string jokes = "";
    for (int joke = 0; joke < 5600; ++joke) {
      int lines = 1 + static_cast<int>(random() % 4);
      for (int line = 0; line < lines; ++line) {
        int words = 4 + static_cast<int>(random() % 9);
        for (int word = 0; word < words; ++word) {
          if (word > 0) jokes += ' ';
          jokes += kWords[random() % (sizeof kWords / sizeof kWords[0])];
        }
        jokes += "\r\n";
      }
      jokes += "***\r\n";
    }
    std::uint64_t written = 5;
    std::fwrite("***\r\n", 1, 5, out);
    while (written + jokes.size() < target) {
      std::fwrite(jokes.data(), 1, jokes.size(), out);
      written += jokes.size();
    }
    return std::fclose(out) == 0 ? 0 : 1;
  }
  std::string chunk = layout == "bare" ? "***\r\n"
                      : fortune
                          ? ""
                          : "A joke collection made for measuring, not for reading.\r\n***\r\n";
  std::uint64_t written = 0;
  while (written + chunk.size() < target) {
    int lines = 2 + static_cast<int>(random() % 10);
    for (int line = 0; line < lines; ++line) {
      int words = 4 + static_cast<int>(random() % 10);
      for (int word = 0; word < words; ++word) {
        if (word > 0) chunk += ' ';
        std::uint64_t pick = random();
        bool utf8 = fortune && pick % 8 == 0;
        chunk += utf8 ? kUtf8Words[(pick >> 3) % (sizeof kUtf8Words / sizeof kUtf8Words[0])]
                      : kWords[pick % (sizeof kWords / sizeof kWords[0])];
      }
      chunk += lineEnd;
    }
    if (layout == "stars") chunk += "****\r\n";
    chunk += fortune ? "%\n" : "***\r\n";
    if (chunk.size() >= (1 << 20)) {
      std::fwrite(chunk.data(), 1, chunk.size(), out);
      written += chunk.size();
      chunk.clear();
    }
  }
  std::fwrite(chunk.data(), 1, chunk.size(), out);
  return std::fclose(out) == 0 ? 0 : 1;
}
