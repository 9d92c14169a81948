#include "jokes/survey_parts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <string>
#include <vector>

#include "testing/string_io.h"
#include "text/acting_codes.h"
#include "text/text_lines.h"

namespace gagwit {
namespace {

using namespace std::string_literals;

// Every finding of two surveys, side by side.
void expectSame(const CollectionSurvey& got, const CollectionSurvey& whole) {
  auto sample = [](const Sample& s) {
    return std::to_string(s.count) + ":" + ::testing::PrintToString(s.first);
  };
  EXPECT_EQ(got.separators(), whole.separators());
  EXPECT_EQ(got.reachableSeparators(), whole.reachableSeparators());
  EXPECT_EQ(got.textBefore(), whole.textBefore());
  EXPECT_EQ(got.textAfter(), whole.textAfter());
  EXPECT_EQ(got.longLine(), whole.longLine());
  EXPECT_EQ(got.startsWithMark(), whole.startsWithMark());
  EXPECT_EQ(got.markHidesSeparator(), whole.markHidesSeparator());
  EXPECT_EQ(got.copies().comparedTo(), whole.copies().comparedTo());
  EXPECT_EQ(got.codes().count(), whole.codes().count());
  ASSERT_EQ(got.codes().codes().size(), whole.codes().codes().size());
  for (std::size_t i = 0; i < got.codes().codes().size(); ++i) {
    EXPECT_EQ(got.codes().codes()[i].joke, whole.codes().codes()[i].joke);
    EXPECT_EQ(got.codes().codes()[i].line, whole.codes().codes()[i].line);
    EXPECT_EQ(got.codes().codes()[i].text, whole.codes().codes()[i].text);
  }
  ASSERT_EQ(got.found().size(), whole.found().size());
  for (std::size_t i = 0; i < got.found().size(); ++i) {
    EXPECT_EQ(got.found()[i].joke, whole.found()[i].joke);
    EXPECT_EQ(got.found()[i].sameAs, whole.found()[i].sameAs);
  }
  int kind = 0;
  using Which = const Sample& (*)(const CollectionSurvey&);
  for (Which which : std::initializer_list<Which>{
           [](const CollectionSurvey& s) -> const Sample& {
             return s.lineFindings().nearSeparators;
           },
           [](const CollectionSurvey& s) -> const Sample& { return s.lineFindings().lfLines; },
           [](const CollectionSurvey& s) -> const Sample& { return s.jokeFindings().tall(); },
           [](const CollectionSurvey& s) -> const Sample& { return s.jokeFindings().wide(); },
           [](const CollectionSurvey& s) -> const Sample& { return s.jokeFindings().utf8(); },
           [](const CollectionSurvey& s) -> const Sample& {
             return s.jokeFindings().windowsQuotes();
           },
           [](const CollectionSurvey& s) -> const Sample& { return s.jokeFindings().control(); },
           [](const CollectionSurvey& s) -> const Sample& { return s.jokeFindings().escapes(); },
           [](const CollectionSurvey& s) -> const Sample& { return s.copies().copies(); }}) {
    EXPECT_EQ(sample(which(got)), sample(which(whole))) << "sample " << kind;
    ++kind;
  }
}

void expectSame(const FileBytesSurvey& got, const FileBytesSurvey& whole) {
  auto sample = [](const Sample& s) {
    return std::to_string(s.count) + ":" + ::testing::PrintToString(s.first);
  };
  EXPECT_EQ(sample(got.lfSeparators()), sample(whole.lfSeparators()));
  EXPECT_EQ(sample(got.percentLines()), sample(whole.percentLines()));
  EXPECT_EQ(got.textAfterCtrlZ(), whole.textAfterCtrlZ());
  EXPECT_EQ(got.separatorsAfterCtrlZ(), whole.separatorsAfterCtrlZ());
}

// A collection of jokes with, now and then, every kind of line the survey and the line reader
// treat apart, near the parts' edges too: copies, codes, long and wide lines, lines that only
// look like separators, NUL bytes, lone CRs and LFs, separators after an LF, a Ctrl-Z.
std::string randomCollection(std::mt19937& random, bool ctrlZ) {
  static const std::string kOdd[] = {
      "*** \r\n"s,
      "****\r\n"s,
      "a\nb\r\n"s,
      "\n\r\n***\r\n"s,
      "**\0*\r\n"s,
      "\0\r\n***\r\n"s,
      "x\ry\r\n"s,
      "***\n"s,
      "%\n"s,
      "@CLS@ here\r\n"s,
      "|DE now\r\n"s,
      "caf\xc3\xa9\r\n"s,
      "it\x92s\r\n"s,
      "\x07\r\n"s,
      "\tTab\r\n"s,
      std::string(90, 'w') + "\r\n",
      std::string(kLongestLine + 5, 'L') + "\r\n",
      "\r\n"s,
  };
  std::string bytes = random() % 4 == 0 ? "\xef\xbb\xbf***\r\n"s : "Header\r\n***\r\n"s;
  int jokes = 20 + static_cast<int>(random() % 300);
  for (int joke = 0; joke < jokes; ++joke) {
    int lines = 1 + static_cast<int>(random() % 14);
    for (int line = 0; line < lines; ++line) {
      if (random() % 12 == 0) {
        bytes += kOdd[random() % std::size(kOdd)];
      } else {
        bytes += "joke " + std::to_string(random() % 40) + " line " + std::to_string(line) + "\r\n";
      }
    }
    bytes += "***\r\n";
    if (ctrlZ && random() % 200 == 0) bytes += "\x1a";
  }
  if (random() % 2 == 0) bytes += "Trailing text\r\n";
  return bytes;
}

CollectionSurvey madeSurvey(const std::vector<std::uint64_t>& lookedFor) {
  CollectionSurvey survey(40);  // a bound on the jokes compared that collections pass
  survey.lookFor(lookedFor);
  survey.lookForCodes(kEveryFamily);
  return survey;
}

// Taken in parts at once, a collection gives what one survey from its start gives, whatever its
// parts and wherever they part.
TEST(SurveyPartsTest, PartsFindWhatOneSurveyFinds) {
  std::mt19937 random(1224);
  for (int round = 0; round < 200; ++round) {
    std::string bytes = randomCollection(random, round % 3 == 0);
    std::vector<std::uint64_t> lookedFor = {
        jokeFingerprint("joke 3 line 0\r\n", 1),
        jokeFingerprint("joke 7 line 0\r\njoke 1 line 1\r\n", 2)};
    CollectionSurvey whole = madeSurvey(lookedFor);
    FileBytesSurvey wholeBytes;
    {
      auto source = std::make_unique<SurveyedSource>(
          std::make_unique<testing::StringSource>(bytes, 1 << 16), wholeBytes);
      SurveyedSource& surveyed = *source;
      TextLineReader reader(std::move(source), "jokes.dat");
      whole.addLines(reader);
      whole.finish();
      surveyed.readToEnd();
    }
    for (unsigned parts : {2u, 3u, 7u, 16u}) {
      SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(parts) + " parts");
      CollectionSurvey survey = madeSurvey(lookedFor);
      FileBytesSurvey bytesSurvey;
      std::atomic<std::size_t> passed = 0;  // told from the parts' threads at once
      surveyInParts(bytes, "jokes.dat", parts, survey, bytesSurvey,
                    [&](std::size_t, std::size_t size) { passed += size; });
      survey.finish();
      expectSame(survey, whole);
      expectSame(bytesSurvey, wholeBytes);
      EXPECT_EQ(passed, bytes.size());
      if (::testing::Test::HasFailure()) return;
    }
  }
}

// A part starts only after a line that a reader from the start takes for a separator.
TEST(SurveyPartsTest, APartStartsRightAfterASeparatorLine) {
  struct Case {
    std::string bytes;
    std::size_t from;
    std::size_t start;
  } cases[] = {
      {"a\r\n***\r\nb\r\n", 0, 8},
      {"a\r\n***\r\nb\r\n", 1, 8},
      {"a\r\n***\r\nb\r\n", 2, 11},     // past its start: none, the end
      {"a\n\r\n***\r\nb\r\n", 0, 12},   // the CR after an LF ends no line
      {"a\0\r\n***\r\nb\r\n"s, 0, 12},  // nor, it may be, one after a NUL
      {"a\n\r\n***\r\nc\r\n***\r\nd\r\n", 0, 17},
      {"\r\n***\r\nd\r\n", 0, 10},  // the file's first line is none
  };
  for (const Case& test : cases) {
    EXPECT_EQ(partStart(test.bytes, test.from), test.start) << ::testing::PrintToString(test.bytes);
  }
}

}  // namespace
}  // namespace gagwit
