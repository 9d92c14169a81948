/*
 * Finds the CP437 likeness of a character in constant tables, trying the cheapest test first: the
 * control range, then two tables indexed by the character's offset, then a binary search of the
 * sorted kLikenesses. What none of them holds becomes "?". The texts returned are views of string
 * literals, so they stay valid for the whole run and nothing is allocated.
 */
#include "text/transliteration.h"

#include <algorithm>
#include <iterator>

namespace gagwit {
namespace {

using enum CharacterChange;

// The letters of U+00C0 to U+017F without their accents; "." where CP437 has the letter itself,
// or where a letter is written as two (kLikenesses has those).
constexpr std::string_view kPlainLetters =
    "AAAA....E.EEIIIID.OOOO..OUUU.Y.."   // U+00C0
    "...a............d....o..o....y.."   // U+00E0
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGg"   // U+0100
    "GgGgHhHhIiIiIiIiIi..JjKkkLlLlLlL"   // U+0120
    "lLlNnNnNn.NnOoOoOo..RrRrRrSsSsSs"   // U+0140
    "SsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";  // U+0160
// The letter at index i of kPlainLetters stands for U+00C0 + i, 32 to a row, so one letter too
// many or too few shifts all that follow. U+0141 has index 129, the second letter of the fifth
// row: "L".
constexpr char32_t kFirstPlainLetter = 0x00C0;

struct Likeness {
  char32_t character;
  // CP437 bytes, not UTF-8: U+2126 gives the single byte 0xEA. Empty where the character is
  // dropped, and up to four bytes long, as in "(TM)".
  std::string_view text;
  CharacterChange change;
};

// Every other character with a likeness, in increasing order.
constexpr Likeness kLikenesses[] = {
    {0x00A4, "?", kSymbol},    {0x00A6, "|", kSymbol},    {0x00A7, "S", kSymbol},
    {0x00A8, "\"", kSymbol},   {0x00A9, "(c)", kSymbol},  {0x00AD, "", kInvisible},
    {0x00AE, "(R)", kSymbol},  {0x00AF, "-", kSymbol},    {0x00B3, "3", kSymbol},
    {0x00B4, "'", kSymbol},    {0x00B6, "P", kSymbol},    {0x00B8, ",", kSymbol},
    {0x00B9, "1", kSymbol},    {0x00BE, "3/4", kSymbol},  {0x00D7, "x", kSymbol},
    {0x00DE, "Th", kLetter},   {0x00FE, "th", kLetter},   {0x0132, "IJ", kLetter},
    {0x0133, "ij", kLetter},   {0x0149, "'n", kLetter},   {0x0152, "OE", kLetter},
    {0x0153, "oe", kLetter},   {0x02C6, "^", kSymbol},    {0x02DC, "~", kSymbol},
    {0x03BC, "\xe6", kLetter}, {0x2002, " ", kSpace},     {0x2003, " ", kSpace},
    {0x2004, " ", kSpace},     {0x2005, " ", kSpace},     {0x2006, " ", kSpace},
    {0x2007, " ", kSpace},     {0x2008, " ", kSpace},     {0x2009, " ", kSpace},
    {0x200A, " ", kSpace},     {0x200B, "", kInvisible},  {0x200C, "", kInvisible},
    {0x200D, "", kInvisible},  {0x2010, "-", kDash},      {0x2011, "-", kDash},
    {0x2012, "-", kDash},      {0x2013, "-", kDash},      {0x2014, "-", kDash},
    {0x2015, "-", kDash},      {0x2018, "'", kQuote},     {0x2019, "'", kQuote},
    {0x201A, "'", kQuote},     {0x201B, "'", kQuote},     {0x201C, "\"", kQuote},
    {0x201D, "\"", kQuote},    {0x201E, "\"", kQuote},    {0x201F, "\"", kQuote},
    {0x2020, "+", kSymbol},    {0x2021, "+", kSymbol},    {0x2022, "*", kSymbol},
    {0x2024, ".", kSymbol},    {0x2025, "..", kEllipsis}, {0x2026, "...", kEllipsis},
    {0x202F, " ", kSpace},     {0x2030, "%o", kSymbol},   {0x2032, "'", kQuote},
    {0x2033, "\"", kQuote},    {0x2039, "<", kQuote},     {0x203A, ">", kQuote},
    {0x2044, "/", kSymbol},    {0x205F, " ", kSpace},     {0x2060, "", kInvisible},
    {0x20AC, "EUR", kSymbol},  {0x2122, "(TM)", kSymbol}, {0x2126, "\xea", kLetter},
    {0x2212, "-", kDash},      {0x2215, "/", kSymbol},    {0x2217, "*", kSymbol},
    {0x2260, "=/=", kSymbol},  {0x3000, " ", kSpace},     {0xFB00, "ff", kLetter},
    {0xFB01, "fi", kLetter},   {0xFB02, "fl", kLetter},   {0xFB03, "ffi", kLetter},
    {0xFB04, "ffl", kLetter},  {0xFEFF, "", kInvisible},
};

// The binary search in transliterate() needs this order, so a row put in the wrong place stops the
// build. Two rows for the same character would pass, and only the first would be found.
static_assert(std::is_sorted(std::begin(kLikenesses), std::end(kLikenesses),
                             [](const Likeness& a, const Likeness& b) {
                               return a.character < b.character;
                             }));

// The ASCII characters, as the fullwidth forms U+FF01 to U+FF5E stand for them.
constexpr std::string_view kFullwidth =
    "!\"#$%&'()*+,-./"
    "0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";

}  // namespace

// Meant only for characters CP437 lacks: one that it has, such as U+00C4 or a plain ASCII letter,
// is in no table and comes back as "?".
Transliteration transliterate(char32_t character) {
  if (character >= 0x80 && character < 0xA0) return {"", kControl};
  // Below U+00C0 the unsigned subtraction wraps round to a huge number, which the range checks in
  // the condition reject before it is used as an index.
  std::size_t plain = character - kFirstPlainLetter;
  if (character >= kFirstPlainLetter && plain < kPlainLetters.size() &&
      kPlainLetters[plain] != '.') {
    return {kPlainLetters.substr(plain, 1), kLetter};
  }
  // U+FF21 has offset 32, which is "A". The kind is kSymbol even for letters and digits.
  if (character >= 0xFF01 && character <= 0xFF5E)
    return {kFullwidth.substr(character - 0xFF01, 1), kSymbol};
  auto found =
      std::lower_bound(std::begin(kLikenesses), std::end(kLikenesses), character,
                       [](const Likeness& likeness, char32_t c) { return likeness.character < c; });
  // lower_bound gives the first row not below the character, which may be another's: U+2016 lands
  // on the row of U+2018. Hence the comparison, made only after the test for the table's end.
  if (found != std::end(kLikenesses) && found->character == character) {
    return {found->text, found->change};
  }
  return {"?", kUnlike};
}

}  // namespace gagwit
