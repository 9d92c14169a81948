/*
 * Checks conversion to CP437, reading as UTF-8 and the tally of changes, mostly through tables of
 * cases that each test walks in a loop. Code points pass through `utf8` to become input bytes, and
 * `converted` runs one line through `convertToCp437` with a tally the test owns, so a test can
 * look at the output and the counts side by side. Each case is named in a trace, since a failure
 * inside a loop would otherwise not tell which one broke.
 */
#include "text/character_set.h"

#include <gtest/gtest.h>

#include <string>

#include "text/cp437.h"

namespace gagwit {
namespace {

// `character` in UTF-8.
std::string utf8(char32_t character) {
  // The first byte's high bits tell the length, and each later byte carries six bits under 0x80.
  // U+2554 gives E2 95 94. Surrogates and values past U+10FFFF are not refused, so a test that
  // needs malformed bytes spells them out itself.
  std::string bytes;
  if (character < 0x80) {
    bytes += static_cast<char>(character);
  } else if (character < 0x800) {
    // U+00E9: 0xE9 >> 6 is 3, giving C3, and its low six bits are 0x29, giving A9.
    bytes += static_cast<char>(0xC0 | (character >> 6));
    bytes += static_cast<char>(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    bytes += static_cast<char>(0xE0 | (character >> 12));
    bytes += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (character & 0x3F));
  } else {
    // U+1F600 has nothing above bit 17, so it starts with a bare F0, then 9F 98 80.
    bytes += static_cast<char>(0xF0 | (character >> 18));
    bytes += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
    bytes += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (character & 0x3F));
  }
  return bytes;
}

// Starts from an empty string, so the result is this line's alone, while `tally` adds up over
// calls that share it. The returned column is dropped; a test that needs it calls `convertToCp437`
// directly.
std::string converted(std::string_view line, CharacterSet from, ChangeTally& tally) {
  std::string out;
  convertToCp437(line, from, out, tally);
  return out;
}

// Every byte of CP437 comes back as itself from its character in UTF-8, unchanged and uncounted,
// and no two bytes share a character.
TEST(CharacterSetTest, EveryCp437CharacterInUtf8IsItsOwnByte) {
  // One tally serves the whole loop, so a change counted for any byte shows in the total at the
  // end.
  ChangeTally tally;
  // `byte` is an int because an unsigned char wraps from 0xFF to 0 and would never end the loop.
  // Control characters below 0x20 are left out.
  for (int byte = 0x20; byte < 0x100; ++byte) {
    SCOPED_TRACE(byte);
    char32_t character = characterOfCp437(static_cast<unsigned char>(byte));
    EXPECT_EQ(converted(utf8(character), CharacterSet::kUtf8, tally),
              std::string(1, static_cast<char>(byte)));
    // `cp437ByteOf` gives one byte for a character, so if two bytes shared a character, one of
    // them would fail here.
    EXPECT_EQ(cp437ByteOf(character), static_cast<unsigned char>(byte));
  }
  EXPECT_EQ(tally.total(), 0u);
  // Some characters as the standard gives them.
  EXPECT_EQ(characterOfCp437(0x82), U'\u00E9');  // é
  // The round trip would still hold if two entries of the table were swapped; only fixed pairs
  // such as these catch that.
  EXPECT_EQ(characterOfCp437(0xC9), U'\u2554');  // ╔
  EXPECT_EQ(characterOfCp437(0xE1), U'\u00DF');  // ß
  EXPECT_EQ(characterOfCp437(0xFF), U'\u00A0');  // no-break space
  // Two ways to have no byte: U+201C is searched for in the table and not found, while U+1F600 is
  // turned away before it is narrowed to 16 bits, which would make it 0xF600.
  EXPECT_FALSE(cp437ByteOf(U'\u201C'));
  EXPECT_FALSE(cp437ByteOf(U'\U0001F600'));
}

// Each set's bytes read as that set has them.
TEST(CharacterSetTest, EachSetReadsItsOwnBytes) {
  // The same byte is tried in several sets: 0x93 becomes a straight quote from Windows-1252,
  // vanishes from Latin-1 and stays 0x93 from CP437. Output may be longer than input, as 0x80
  // becomes the three letters EUR.
  struct Case {
    const char* what;
    CharacterSet from;
    std::string line;
    std::string cp437;
  } cases[] = {
      {"Notepad's ANSI quotes and dash", CharacterSet::kWindows1252,
       "\x93no carrier\x94 \x96 it\x92s", "\"no carrier\" - it's"},
      {"Windows-1252 letters CP437 has", CharacterSet::kWindows1252, "caf\xe9 \xfc\xe4",
       "caf\x82 \x81\x84"},
      {"Windows-1252 euro and ellipsis", CharacterSet::kWindows1252, "5\x80\x85", "5EUR..."},
      {"Windows-1252's undefined byte is a control", CharacterSet::kWindows1252, "a\x81z", "az"},
      {"Latin-1's 0x93 is a control, dropped", CharacterSet::kLatin1, "a\x93z", "az"},
      {"Latin-1 letters", CharacterSet::kLatin1, "\xc7\xe0 \xc3", "\x80\x85 A"},
      {"CP437 stays as it is", CharacterSet::kCp437, "\x93\xc9\xcd\xbb", "\x93\xc9\xcd\xbb"},
      {"UTF-8 box drawing", CharacterSet::kUtf8, "\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97",
       "\xc9\xcd\xbb"},
      {"ASCII is ASCII in every set", CharacterSet::kUtf8, "plain\ttext", "plain\ttext"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    // Only fills the parameter here; the counts are checked in the tests below.
    ChangeTally tally;
    EXPECT_EQ(converted(test.line, test.from, tally), test.cp437);
  }
}

// A character CP437 lacks becomes its likeness, counted by kind, and the column of the first
// change is given.
TEST(CharacterSetTest, CharactersCp437LacksBecomeTheirLikeness) {
  // A likeness may be empty, one character or several. The kind follows the character, not its
  // likeness: U+FF21 becomes the letter A but counts as a symbol.
  struct Case {
    char32_t character;
    std::string likeness;
    CharacterChange change;
  } cases[] = {
      {U'\u2018', "'", CharacterChange::kQuote},    {U'\u2019', "'", CharacterChange::kQuote},
      {U'\u201C', "\"", CharacterChange::kQuote},   {U'\u201E', "\"", CharacterChange::kQuote},
      {U'\u2013', "-", CharacterChange::kDash},     {U'\u2014', "-", CharacterChange::kDash},
      {U'\u2212', "-", CharacterChange::kDash},     {U'\u2026', "...", CharacterChange::kEllipsis},
      {U'\u00C0', "A", CharacterChange::kLetter},   {U'\u00F5', "o", CharacterChange::kLetter},
      {U'\u0142', "l", CharacterChange::kLetter},   {U'\u017E', "z", CharacterChange::kLetter},
      {U'\u0152', "OE", CharacterChange::kLetter},  {U'\uFB01', "fi", CharacterChange::kLetter},
      {U'\u2009', " ", CharacterChange::kSpace},    {U'\u200B', "", CharacterChange::kInvisible},
      {U'\u00AD', "", CharacterChange::kInvisible}, {U'\uFEFF', "", CharacterChange::kInvisible},
      {U'\u00A9', "(c)", CharacterChange::kSymbol}, {U'\u2122', "(TM)", CharacterChange::kSymbol},
      {U'\u20AC', "EUR", CharacterChange::kSymbol}, {U'\u2022', "*", CharacterChange::kSymbol},
      {U'\uFF21', "A", CharacterChange::kSymbol},   {U'\u0085', "", CharacterChange::kControl},
      {U'\u263A', "?", CharacterChange::kUnlike},   {U'\U0001F600', "?", CharacterChange::kUnlike},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(static_cast<unsigned>(test.character));
    ChangeTally tally;
    std::string out;
    // The character stands third, after "ab", so the column is 3, also where its likeness is empty
    // and it leaves nothing in `out`.
    EXPECT_EQ(convertToCp437("ab" + utf8(test.character) + "c", CharacterSet::kUtf8, out, tally),
              3u);
    EXPECT_EQ(out, "ab" + test.likeness + "c");
    // Together the two counts show that the change went to this kind and to no other.
    EXPECT_EQ(tally.count(test.change), 1u);
    EXPECT_EQ(tally.total(), 1u);
  }
}

// Bytes that form no UTF-8 character are each one ?, their column counted as a character's.
TEST(CharacterSetTest, MalformedUtf8IsMarked) {
  // `malformed` equals the number of question marks. The overlong forms would decode to U+002F and
  // U+07FF, which have shorter encodings; ED A0 80 would be U+D800, and F4 90 80 80 would be
  // U+110000, one past the last character.
  struct Case {
    const char* what;
    std::string line;
    std::string cp437;
    std::uint64_t malformed;
  } cases[] = {
      {"a lone continuation byte", "a\x80z", "a?z", 1},
      {"a sequence cut short", "a\xe2\x80z", "a??z", 2},
      {"a sequence cut short by the line's end", "a\xe2\x80", "a??", 2},
      {"a four-byte character cut after its third byte", "a\xf0\x9f\x98z", "a???z", 3},
      {"an overlong form", "a\xc0\xafz", "a??z", 2},
      {"an overlong three-byte form", "a\xe0\x9f\xbfz", "a???z", 3},
      {"a surrogate", "a\xed\xa0\x80z", "a???z", 3},
      {"beyond U+10FFFF", "a\xf4\x90\x80\x80z", "a????z", 4},
      {"a Latin-1 letter", "caf\xe9!", "caf?!", 1},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    ChangeTally tally;
    EXPECT_EQ(converted(test.line, CharacterSet::kUtf8, tally), test.cp437);
    EXPECT_EQ(tally.count(CharacterChange::kMalformed), test.malformed);
    // The reader must refuse what the converter marks, or a text could be taken for UTF-8 and then
    // come out full of question marks.
    EXPECT_EQ(readAsUtf8(test.line), Utf8Reading::kNotUtf8);
  }
  EXPECT_EQ(readAsUtf8("plain"), Utf8Reading::kAscii);
  EXPECT_EQ(readAsUtf8("caf\xc3\xa9"), Utf8Reading::kUtf8);
  // What came before holds: ASCII does not undo an earlier UTF-8 character, and valid UTF-8 does
  // not mend an earlier bad byte.
  EXPECT_EQ(readAsUtf8("plain", Utf8Reading::kUtf8), Utf8Reading::kUtf8);
  EXPECT_EQ(readAsUtf8("caf\xc3\xa9", Utf8Reading::kNotUtf8), Utf8Reading::kNotUtf8);
}

// A text read in pieces reads as it does whole, wherever the pieces split its characters.
TEST(CharacterSetTest, TextInPiecesReadsAsItDoesWhole) {
  // The literals are split before b, c and d because a hex escape takes in every hex digit that
  // follows it.
  struct Case {
    const char* what;
    std::string text;
    Utf8Reading reading;
  } cases[] = {
      {"ASCII", "plain text", Utf8Reading::kAscii},
      {"every length of character",
       "a\xc3\xa9"
       "b\xe2\x80\x9c"
       "c\xf0\x9f\x98\x80"
       "d",
       Utf8Reading::kUtf8},
      {"a byte-order mark", "\xef\xbb\xbfplain", Utf8Reading::kUtf8},
      {"CP437 box drawing", "\xc9\xcd\xbb", Utf8Reading::kNotUtf8},
      {"a character cut short at the end", "ok \xe2\x80", Utf8Reading::kNotUtf8},
      {"a bad continuation", "\xe2\x28\xa1", Utf8Reading::kNotUtf8},
      {"a surrogate", "\xed\xa0\x80", Utf8Reading::kNotUtf8},
  };
  for (const Case& test : cases) {
    // Pieces of one byte cut a character at each of its inner edges; pieces of five are longer
    // than the longest character, which has four bytes.
    for (std::size_t piece = 1; piece <= 5; ++piece) {
      SCOPED_TRACE(std::string(test.what) + ", in pieces of " + std::to_string(piece));
      Utf8Reader reader;
      for (std::size_t at = 0; at < test.text.size(); at += piece) {
        reader.add(std::string_view(test.text).substr(at, piece));
        // A character cut at a piece's edge is unfinished, not wrong, so good text must not be
        // refuted at any point on the way. For bad text nothing is asked here: "ok \xe2\x80" may
        // stay unrefuted, since one more byte could complete it.
        EXPECT_FALSE(reader.refuted() && test.reading != Utf8Reading::kNotUtf8);
      }
      EXPECT_EQ(reader.reading(), test.reading);
    }
  }
}

// The tally keeps the first few different characters of each kind.
TEST(CharacterSetTest, TheTallyKeepsExamples) {
  ChangeTally tally;
  // Five quotes and a dash. The second U+201C is counted but not kept again, and U+2019 is the
  // fourth different quote, past `kExamples`, so it too is only counted.
  for (char32_t c : {U'\u201C', U'\u201D', U'\u201C', U'\u2018', U'\u2019', U'\u2014'}) {
    tally.add(transliterate(c).change, c);
  }
  EXPECT_EQ(tally.count(CharacterChange::kQuote), 5u);
  EXPECT_EQ(tally.examples(CharacterChange::kQuote),
            (std::vector<char32_t>{U'\u201C', U'\u201D', U'\u2018'}));
  EXPECT_EQ(tally.total(), 6u);
}

// The refused lines matter as much as the found ones, since 0x93 and 0x94 are also ordinary CP437
// letters. A quote byte between two letters is taken for such a letter, an opening quote without
// its closing one is not enough, and 0x92 needs a letter on both sides.
TEST(CharacterSetTest, WindowsQuotesReadAsCp437AreFound) {
  struct Case {
    const char* line;
    bool found;
  } cases[] = {
      {"\x93no carrier\x94", true},  // "no carrier" saved as ANSI
      {"it\x92s the modem", true},   // it's
      {"He said \x93go!\x94 twice", true},
      {"K\x94ln und Z\x81rich", false},  // CP437 o-umlaut inside a word
      {"h\x93tel", false},               // CP437 o-circumflex inside a word
      {"\x92 alone", false},
      {"\x93opened only", false},
      {"plain", false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.line);
    EXPECT_EQ(looksLikeWindowsQuotes(test.line), test.found);
  }
}

// Each name must lead back to its own set; an empty result compares unequal to any set, so an
// unknown name fails the check. Names match by exact case, and a word that names no set gives
// nothing.
TEST(CharacterSetTest, SetsAreNamedAsSysopsWriteThem) {
  for (CharacterSet set : {CharacterSet::kUtf8, CharacterSet::kWindows1252, CharacterSet::kLatin1,
                           CharacterSet::kCp437}) {
    EXPECT_EQ(characterSetNamed(nameOf(set)), set);
  }
  EXPECT_FALSE(characterSetNamed("UTF-8"));
  EXPECT_FALSE(characterSetNamed("auto"));
}

}  // namespace
}  // namespace gagwit
