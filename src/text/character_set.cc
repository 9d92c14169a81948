#include "text/character_set.h"

#include <algorithm>

#include "base/byte_words.h"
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

// The character of the byte at `i` of `line` in `from`, a set of one byte a character.
Decoded decodeByte(std::string_view line, std::size_t i, CharacterSet from) {
  unsigned char byte = byteAt(line, i);
  bool windows = from == CharacterSet::kWindows1252 && byte >= 0x80 && byte < 0xA0;
  return {windows ? char32_t{kWindows1252[byte - 0x80]} : char32_t{byte}, 1, true};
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

namespace {

// Whether byte `i` of `text` is a continuation byte, 0x80 to 0xBF.
bool continues(std::string_view text, std::size_t i) {
  return i < text.size() && (byteAt(text, i) & 0xC0) == 0x80;
}

// The bytes of the character at `i` where it is one of the forms most text is made of: two bytes,
// or three led by a byte that restricts its second byte no further; else 0.
std::size_t commonCharacterAt(std::string_view text, std::size_t i) {
  unsigned char lead = byteAt(text, i);
  if (lead >= 0xC2 && lead <= 0xDF) return continues(text, i + 1) ? 2 : 0;
  bool plain = (lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF;
  return plain && continues(text, i + 1) && continues(text, i + 2) ? 3 : 0;
}

}  // namespace

Utf8Reading readAsUtf8(std::string_view text, Utf8Reading before) {
  Utf8Reading reading = before;
  for (std::size_t i = 0; i < text.size() && reading != Utf8Reading::kNotUtf8;) {
    i += asciiRun(text, i);
    if (i == text.size()) break;
    if (std::size_t size = commonCharacterAt(text, i)) {
      reading = Utf8Reading::kUtf8;
      i += size;
      continue;
    }
    Decoded decoded = decodeAt(text, i);
    reading = decoded.valid ? Utf8Reading::kUtf8 : Utf8Reading::kNotUtf8;
    i += decoded.size;
  }
  return reading;
}

void Utf8Reader::add(std::string_view piece) {
  if (reading_ == Utf8Reading::kNotUtf8) return;
  if (!held_.empty()) {
    // The character the last piece cut short, with as much of this one as it needs.
    std::size_t take = std::min<std::size_t>(piece.size(), 4 - held_.size());
    std::string joined = held_ + std::string(piece.substr(0, take));
    Decoded decoded = decodeAt(joined, 0);
    if (!decoded.valid && decoded.size == joined.size() && take == piece.size()) {
      held_ = joined;  // cut short again
      return;
    }
    held_.clear();
    reading_ = decoded.valid ? Utf8Reading::kUtf8 : Utf8Reading::kNotUtf8;
    if (!decoded.valid) return;
    piece.remove_prefix(decoded.size - (joined.size() - take));
  }
  // A sequence that the end of the piece cuts short is held for the next.
  std::size_t whole = piece.size();
  for (std::size_t back = 1; back <= 3 && back <= piece.size(); ++back) {
    unsigned char byte = byteAt(piece, piece.size() - back);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
    std::size_t size = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    if (size > back) whole = piece.size() - back;
    break;
  }
  held_.assign(piece.substr(whole));
  reading_ = readAsUtf8(piece.substr(0, whole), reading_);
}

Utf8Reading Utf8Reader::reading() const { return held_.empty() ? reading_ : Utf8Reading::kNotUtf8; }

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
  if (from == CharacterSet::kCp437) {
    out.assign(line);
    return 0;
  }
  out.reserve(line.size());
  std::size_t column = 0;  // the characters before `i`
  std::size_t firstChange = 0;
  for (std::size_t i = 0; i < line.size();) {
    // ASCII is its own CP437, a run at a time.
    std::size_t plain = i + asciiRun(line, i);
    out.append(line, i, plain - i);
    column += plain - i;
    i = plain;
    if (i == line.size()) break;
    Decoded decoded = from == CharacterSet::kUtf8 ? decodeAt(line, i) : decodeByte(line, i, from);
    i += decoded.size;
    ++column;
    if (!decoded.valid) {
      // Each byte of a sequence that forms no character is one ?, and one column.
      if (firstChange == 0) firstChange = column;
      out.append(decoded.size, '?');
      for (std::size_t k = 0; k < decoded.size; ++k) {
        tally.add(CharacterChange::kMalformed, byteAt(line, i - decoded.size + k));
      }
      column += decoded.size - 1;
      continue;
    }
    std::optional<unsigned char> byte;
    if ((byte = cp437ByteOf(decoded.character))) {
      out += static_cast<char>(*byte);
      continue;
    }
    Transliteration likeness = transliterate(decoded.character);
    out += likeness.text;
    tally.add(likeness.change, decoded.character);
    if (firstChange == 0) firstChange = column;
  }
  return firstChange;
}

}  // namespace gagwit
