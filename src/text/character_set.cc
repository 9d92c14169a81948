#include "text/character_set.h"

#include <algorithm>

#include "text/cp437.h"

namespace gagwit {
namespace {

constexpr std::string_view kSetNames[] = {"utf-8", "windows-1252", "latin-1", "cp437"};

// The characters of Windows-1252's bytes 0x80 to 0x9F; the five bytes it leaves undefined stand,
// as Windows reads them, for the control characters of their own value.
constexpr char16_t kWindows1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  //
};

unsigned char byteAt(std::string_view text, std::size_t i) {
  return static_cast<unsigned char>(text[i]);
}

// A character read from UTF-8 text, or the bytes of a sequence that stands for none.
struct Decoded {
  char32_t character = 0;
  std::size_t size = 1;
  bool valid = true;
};

// The lowest and highest second byte of a sequence led by `lead`, which UTF-8 restricts so that
// no character has two forms and none is a surrogate.
std::pair<unsigned char, unsigned char> secondBytes(unsigned char lead) {
  if (lead == 0xE0) return {0xA0, 0xBF};
  if (lead == 0xED) return {0x80, 0x9F};
  if (lead == 0xF0) return {0x90, 0xBF};
  if (lead == 0xF4) return {0x80, 0x8F};
  return {0x80, 0xBF};
}

// The character that starts at byte `i` of `text`, a byte of 0x80 or more; where the bytes form
// none, as many of them as begin a sequence (at least one).
Decoded decodeAt(std::string_view text, std::size_t i) {
  unsigned char lead = byteAt(text, i);
  std::size_t size = lead >= 0xC2 && lead <= 0xDF   ? 2
                     : lead >= 0xE0 && lead <= 0xEF ? 3
                     : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                    : 0;
  if (size == 0) return {lead, 1, false};
  char32_t character = lead & (0xFF >> (size + 1));
  auto [low, high] = secondBytes(lead);
  for (std::size_t k = 1; k < size; ++k) {
    if (i + k >= text.size()) return {lead, k, false};
    unsigned char next = byteAt(text, i + k);
    if (next < low || next > high) return {lead, k, false};
    character = (character << 6) | (next & 0x3F);
    low = 0x80;
    high = 0xBF;
  }
  return {character, size, true};
}

// The characters of `line` in `from`, each handed to `take` with its byte (for a malformed UTF-8
// sequence, its lead byte) and whether it is a character.
template <typename Take>
void eachCharacter(std::string_view line, CharacterSet from, Take take) {
  for (std::size_t i = 0; i < line.size();) {
    unsigned char byte = byteAt(line, i);
    if (byte < 0x80) {
      take(char32_t{byte}, true);
      ++i;
    } else if (from == CharacterSet::kUtf8) {
      Decoded decoded = decodeAt(line, i);
      take(decoded.character, decoded.valid);
      i += decoded.size;
    } else {
      bool windows = from == CharacterSet::kWindows1252 && byte < 0xA0;
      take(windows ? char32_t{kWindows1252[byte - 0x80]} : char32_t{byte}, true);
      ++i;
    }
  }
}

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool isAsciiWordCharacter(char c) { return isAsciiLetter(c) || (c >= '0' && c <= '9'); }

}  // namespace

bool looksLikeWindowsQuotes(std::string_view line) {
  bool opened = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    char before = i > 0 ? line[i - 1] : ' ';
    char after = i + 1 < line.size() ? line[i + 1] : ' ';
    switch (static_cast<unsigned char>(line[i])) {
      case 0x92:
        if (isAsciiLetter(before) && isAsciiLetter(after)) return true;
        break;
      case 0x93:
        opened = opened || (!isAsciiWordCharacter(before) && isAsciiWordCharacter(after));
        break;
      case 0x94:
        if (opened && !isAsciiWordCharacter(after) &&
            (isAsciiWordCharacter(before) ||
             std::string_view(".,!?").find(before) != std::string_view::npos)) {
          return true;
        }
        break;
    }
  }
  return false;
}

std::optional<CharacterSet> characterSetNamed(std::string_view name) {
  auto found = std::find(std::begin(kSetNames), std::end(kSetNames), name);
  if (found == std::end(kSetNames)) return std::nullopt;
  return static_cast<CharacterSet>(found - std::begin(kSetNames));
}

std::string_view nameOf(CharacterSet set) { return kSetNames[static_cast<std::size_t>(set)]; }

Utf8Reading readAsUtf8(std::string_view text, Utf8Reading before) {
  Utf8Reading reading = before;
  for (std::size_t i = 0; i < text.size() && reading != Utf8Reading::kNotUtf8;) {
    if (byteAt(text, i) < 0x80) {
      ++i;
      continue;
    }
    Decoded decoded = decodeAt(text, i);
    reading = decoded.valid ? Utf8Reading::kUtf8 : Utf8Reading::kNotUtf8;
    i += decoded.size;
  }
  return reading;
}

void ChangeTally::add(CharacterChange change, char32_t character) {
  ++counts_[index(change)];
  std::vector<char32_t>& examples = examples_[index(change)];
  if (examples.size() < kExamples &&
      std::find(examples.begin(), examples.end(), character) == examples.end()) {
    examples.push_back(character);
  }
}

std::uint64_t ChangeTally::total() const {
  std::uint64_t total = 0;
  for (std::uint64_t count : counts_) total += count;
  return total;
}

std::size_t convertToCp437(std::string_view line, CharacterSet from, std::string& out,
                           ChangeTally& tally) {
  out.clear();
  bool ascii = std::all_of(line.begin(), line.end(), [](char c) { return (c & 0x80) == 0; });
  if (from == CharacterSet::kCp437 || ascii) {
    out.assign(line);
    return 0;
  }
  std::size_t column = 0;
  std::size_t firstChange = 0;
  eachCharacter(line, from, [&](char32_t character, bool valid) {
    ++column;
    std::optional<unsigned char> byte;
    if (valid) byte = cp437ByteOf(character);
    if (byte) {
      out += static_cast<char>(*byte);
      return;
    }
    Transliteration likeness =
        valid ? transliterate(character) : Transliteration{"?", CharacterChange::kMalformed};
    out += likeness.text;
    tally.add(likeness.change, character);
    if (firstChange == 0) firstChange = column;
  });
  return firstChange;
}

}  // namespace gagwit
