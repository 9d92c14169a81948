// Writes a deterministic joke collection of about the size asked for, in the joke data file
// format: a header line, then jokes of two to eleven lines between "***" lines, CR LF line ends.
// LAYOUT "bare" leaves the header out, so that the file starts with its first separator;
// "stars" ends every joke with a line "****", which looks like a separator and is none.
//
//   gagwit_make_jokes BYTES FILE [header|bare|stars]

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

int main(int argc, char** argv) {
  std::string layout = argc == 4 ? argv[3] : "header";
  if ((argc != 3 && argc != 4) || (layout != "header" && layout != "bare" && layout != "stars")) {
    std::fprintf(stderr, "usage: gagwit_make_jokes BYTES FILE [header|bare|stars]\n");
    return 2;
  }
  const std::uint64_t target = std::strtoull(argv[1], nullptr, 10);
  std::FILE* out = std::fopen(argv[2], "wb");
  if (out == nullptr) return 1;
  static const char* const kWords[] = {
      "modem",   "sysop", "caller", "door", "game", "baud",  "carrier", "floppy",  "ANSI",
      "message", "base",  "node",   "why",  "did",  "the",   "a",       "cross",   "road",
      "because", "it",    "was",    "busy", "line", "never", "again",   "bulletin"};
  std::mt19937_64 random(20261222);
  std::string chunk = layout == "bare"
                          ? "***\r\n"
                          : "A joke collection made for measuring, not for reading.\r\n***\r\n";
  std::uint64_t written = 0;
  while (written + chunk.size() < target) {
    int lines = 2 + static_cast<int>(random() % 10);
    for (int line = 0; line < lines; ++line) {
      int words = 4 + static_cast<int>(random() % 10);
      for (int word = 0; word < words; ++word) {
        if (word > 0) chunk += ' ';
        chunk += kWords[random() % (sizeof kWords / sizeof kWords[0])];
      }
      chunk += "\r\n";
    }
    if (layout == "stars") chunk += "****\r\n";
    chunk += "***\r\n";
    if (chunk.size() >= (1 << 20)) {
      std::fwrite(chunk.data(), 1, chunk.size(), out);
      written += chunk.size();
      chunk.clear();
    }
  }
  std::fwrite(chunk.data(), 1, chunk.size(), out);
  return std::fclose(out) == 0 ? 0 : 1;
}
