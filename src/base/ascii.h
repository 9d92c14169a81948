#ifndef GAGWIT_BASE_ASCII_H_
#define GAGWIT_BASE_ASCII_H_

// The program's only case folding: the letters a to z and A to Z; every other byte is its own.

#include <string>
#include <string_view>

namespace gagwit {

// `c` with a to z turned into A to Z.
constexpr char upperCaseAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// `text` with a to z turned into A to Z; every other byte stays.
inline std::string upperCaseAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = upperCaseAscii(c);
  return upper;
}

// Whether `a` and `b` are equal when a to z and A to Z are taken as equal.
inline bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upperCaseAscii(a[i]) != upperCaseAscii(b[i])) return false;
  }
  return true;
}

}  // namespace gagwit

#endif  // GAGWIT_BASE_ASCII_H_
