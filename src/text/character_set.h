#ifndef GAGWIT_TEXT_CHARACTER_SET_H_
#define GAGWIT_TEXT_CHARACTER_SET_H_

// The character sets text comes in, and its conversion to CP437, the one a caller's terminal
// shows.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/transliteration.h"

namespace gagwit {

enum class CharacterSet { kUtf8, kWindows1252, kLatin1, kCp437 };

// The words that name the character sets, as a sysop writes them ("utf-8", "windows-1252",
// "latin-1", "cp437"); nothing for any other.
std::optional<CharacterSet> characterSetNamed(std::string_view name);
std::string_view nameOf(CharacterSet set);

// How text reads as UTF-8.
enum class Utf8Reading {
  kAscii,    // ASCII only, which reads the same in every set
  kUtf8,     // valid UTF-8 with characters above ASCII
  kNotUtf8,  // a byte or a sequence that UTF-8 has no character for
};

// How `text` reads as UTF-8, given how the text before it read (`before`); a character is never
// split between two calls.
Utf8Reading readAsUtf8(std::string_view text, Utf8Reading before = Utf8Reading::kAscii);

// How a text read in pieces reads as UTF-8: pieces may split its characters anywhere.
class Utf8Reader {
 public:
  // Takes the next piece of the text.
  void add(std::string_view piece);
  // How the text read so far reads, a character cut short at its end as not UTF-8.
  Utf8Reading reading() const;
  // Whether the text read so far is not UTF-8 whatever may follow.
  bool refuted() const { return reading_ == Utf8Reading::kNotUtf8; }

 private:
  Utf8Reading reading_ = Utf8Reading::kAscii;
  std::string held_;  // the bytes of a character that the last piece cut short
};

// Whether `line`, read as CP437, holds bytes that are Windows-1252's curly quotes, as text saved
// on Windows as "ANSI" does: 0x92 (a closing single quote) between two ASCII letters ("it's"), or
// 0x93 (an opening double quote) at the start of a word with 0x94 (a closing one) at the end of
// a word after it. CP437 reads those bytes as the letters Æ, ô and ö.
bool looksLikeWindowsQuotes(std::string_view line);

// The characters a conversion changed, by kind, with the first few of each kind.
class ChangeTally {
 public:
  static constexpr std::size_t kExamples = 3;

  // Takes a change of `character` (for kMalformed, the byte).
  void add(CharacterChange change, char32_t character);
  std::uint64_t count(CharacterChange change) const { return counts_[index(change)]; }
  // The first different characters of the kind changed, up to kExamples.
  const std::vector<char32_t>& examples(CharacterChange change) const {
    return examples_[index(change)];
  }
  std::uint64_t total() const;

 private:
  static std::size_t index(CharacterChange change) { return static_cast<std::size_t>(change); }

  std::array<std::uint64_t, kCharacterChanges> counts_{};
  std::array<std::vector<char32_t>, kCharacterChanges> examples_;
};

// Writes `line`, text of the character set `from` without its line end, to `out` in CP437: a
// character CP437 has as its byte, any other as its likeness, counted in `tally`. Returns the
// column (from 1, a character each) of the line's first change, or 0 where nothing changed.
std::size_t convertToCp437(std::string_view line, CharacterSet from, std::string& out,
                           ChangeTally& tally);

}  // namespace gagwit

#endif  // GAGWIT_TEXT_CHARACTER_SET_H_
