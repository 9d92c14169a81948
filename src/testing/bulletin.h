#ifndef GAGWIT_TESTING_BULLETIN_H_
#define GAGWIT_TESTING_BULLETIN_H_

// The display files a run should write, spelled here from the frame's own texts, apart from the
// program's, so that tests hold the product against a statement of it of their own.

#include <string>
#include <vector>

namespace gagwit::testing {

struct Bulletin {
  std::string title;
  std::vector<std::string> joke;  // its lines, without line ends
  std::string titleCode;          // the colour file's sequence before the title
  std::string jokeCode;           // the colour file's sequence before each joke line

  // The plain display file.
  std::string plain() const { return framed("", ""); }
  // The colour display file.
  std::string colour() const { return framed(titleCode, jokeCode) + "\x1b[0m\r\n"; }

 private:
  std::string framed(const std::string& titlePrefix, const std::string& linePrefix) const {
    std::string bytes = "@CLS@\r\n";
    for (int i = 0; i < 5; ++i) bytes += " \r\n";
    bytes += titlePrefix + title + "\r\n";
    bytes += " \r\n \r\n";
    for (const std::string& line : joke) bytes += linePrefix + line + "\r\n";
    bytes += " \r\n \r\n \r\n@MORE@\r\n";
    return bytes;
  }
};

}  // namespace gagwit::testing

#endif  // GAGWIT_TESTING_BULLETIN_H_
