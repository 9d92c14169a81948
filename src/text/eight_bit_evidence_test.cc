/*
 * Feeds texts to `EightBitEvidence` cut into pieces of several sizes and checks that the verdict,
 * its weakness and the counts do not depend on the cuts. `weighed` does the feeding for both
 * tests: it adds the pieces in order, then finishes, after which the evidence is read.
 */
#include "text/eight_bit_evidence.h"

#include <gtest/gtest.h>

#include <string>

namespace gagwit {
namespace {

EightBitEvidence weighed(const std::string& text, std::size_t piece) {
  EightBitEvidence evidence;
  // `piece` must not be 0, or the loop would not advance. Each piece is a temporary, which is
  // enough because the evidence keeps single bytes, not views.
  for (std::size_t at = 0; at < text.size(); at += piece) evidence.add(text.substr(at, piece));
  // A last byte above ASCII is held back until its follower is known; this weighs it as if a line
  // ended there.
  evidence.finish();
  return evidence;
}

// Real-looking texts of each kind are told apart, however they are handed out; weak signs leave a
// text in CP437, so that a DOS collection stays byte for byte.
TEST(EightBitEvidenceTest, TellsWindowsTextFromDosText) {
  // The box with "hi" in quotes has 2 Windows signs against 8 of box drawing; 2 is less than 4
  // times 8, so it stays CP437. The lone apostrophe is 1 sign, below the least of 2.
  struct Case {
    const char* what;
    std::string text;
    CharacterSet set;
    bool weak;
  } cases[] = {
      {"Notepad's quotes, dashes and accents",
       "It\x92s a \x93joke\x94 \x96 really.\r\nThe caf\xe9 was na\xefve\x85 \x80"
       "5 a cup.\r\n",
       CharacterSet::kWindows1252, false},
      {"Latin-1 accents, none of Windows-1252's own bytes",
       "Un caf\xe9 na\xefve, \xfc"
       "ber alles, r\xe9sum\xe9.\n",
       CharacterSet::kLatin1, false},
      {"a bulleted list from Word", "\x95 one\r\n\x95 two\r\n\x95 three\r\n",
       CharacterSet::kWindows1252, false},
      {"DOS box drawing around a joke",
       "\xc9\xcd\xcd\xcd\xbb\r\n\xba Hi \xba\r\n\xc8\xcd\xcd\xcd\xbc\r\n\xb0\xb1\xb2\xdb\r\n",
       CharacterSet::kCp437, false},
      {"DOS accented jokes",
       "Un caf\x82 na\x8bve in K\x94ln, \x81"
       "ber s\x96r.\r\n",
       CharacterSet::kCp437, false},
      {"box drawing with a pair of quotes-like bytes stays CP437",
       "\xc9\xcd\xcd\xbb \x93hi\x94\r\n\xc8\xcd\xcd\xbc\r\n", CharacterSet::kCp437, false},
      {"one apostrophe is too little to tell", "It\x92s\r\n", CharacterSet::kCp437, true},
      {"ASCII only", "plain text\n", CharacterSet::kCp437, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    for (std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{3}, test.text.size()}) {
      EightBitEvidence evidence = weighed(test.text, piece);
      EXPECT_EQ(evidence.verdict(), test.set) << piece;
      // CP437 is also the answer for want of signs, so the verdict alone would not tell "ASCII
      // only" from real box drawing.
      EXPECT_EQ(evidence.weak(), test.weak) << piece;
    }
  }
}

// Each sign is counted where it stands: at a piece's edge too, and never twice.
TEST(EightBitEvidenceTest, CountsEachSignOnce) {
  const std::string text = "\x93Hi\x94 it\x92s \xc9\xcd\xbb caf\x82 na\xefve";
  // At size 1 every byte above ASCII waits for the next piece; at the full size none does.
  for (std::size_t piece = 1; piece <= text.size(); ++piece) {
    SCOPED_TRACE(piece);
    EightBitEvidence evidence = weighed(text, piece);
    EXPECT_EQ(evidence.quotesAndDashes(), 3u);
    EXPECT_EQ(evidence.boxDrawing(), 3u);
    EXPECT_EQ(evidence.dosLetters(), 1u);
    EXPECT_EQ(evidence.windowsLetters(), 1u);
    // 0x82 counts as a DOS letter yet sets this flag too, as does any byte from 0x80 to 0x9F.
    EXPECT_TRUE(evidence.holdsWindowsOnly());
  }
}

}  // namespace
}  // namespace gagwit
