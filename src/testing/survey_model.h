#ifndef GAGWIT_TESTING_SURVEY_MODEL_H_
#define GAGWIT_TESTING_SURVEY_MODEL_H_

// For tests and fuzzers: a collection surveyed its lines one by one, to check the survey of
// blocks of lines against, and what a survey found, to compare them.

#include <cstddef>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "jokes/collection_survey.h"
#include "testing/string_io.h"
#include "text/text_lines.h"

namespace gagwit::testing {

// The survey of `file`, read `piece` bytes at a time, of each line as nextLine gives it, on past
// lines too long; copies looked for among the first `compared` jokes, and the codes of every
// family.
inline CollectionSurvey surveyLineByLine(const std::string& file, std::size_t piece,
                                         std::size_t compared) {
  CollectionSurvey survey(compared);
  survey.lookForCodes(kEveryFamily);
  TextLineReader reader(std::make_unique<StringSource>(file, piece), "test");
  for (std::string_view line;;) {
    LineRead read = reader.nextLine(line);
    if (read == LineRead::kEndOfFile) break;
    if (read == LineRead::kLine) {
      survey.addLine(line);
    } else {
      survey.addLongLine();
      reader.skipRestOfLine();
    }
  }
  survey.finish();
  return survey;
}

// The same as gagwit-check surveys it, in blocks of lines wherever the reader hands one out.
inline CollectionSurvey surveyInBlocks(const std::string& file, std::size_t piece,
                                       std::size_t compared) {
  CollectionSurvey survey(compared);
  survey.lookForCodes(kEveryFamily);
  TextLineReader reader(std::make_unique<StringSource>(file, piece), "test");
  survey.addLines(reader);
  survey.finish();
  return survey;
}

// All that `survey` found, in words, to compare two surveys and show where they differ.
inline std::string surveyFindings(const CollectionSurvey& survey) {
  std::ostringstream out;
  auto sample = [&out](const char* name, const Sample& sample) {
    out << name << " " << sample.count << ":";
    for (std::uint64_t number : sample.first) out << " " << number;
    out << "\n";
  };
  out << "separators " << survey.separators() << " reachable " << survey.reachableSeparators()
      << " long line " << survey.longLine() << "\ntext before " << survey.textBefore() << " after "
      << survey.textAfter() << "\nmark " << survey.startsWithMark() << survey.markHidesSeparator()
      << " compared to " << survey.copies().comparedTo() << "\n";
  sample("near separators", survey.lineFindings().nearSeparators);
  sample("LF lines", survey.lineFindings().lfLines);
  sample("tall", survey.jokeFindings().tall());
  sample("wide", survey.jokeFindings().wide());
  sample("UTF-8", survey.jokeFindings().utf8());
  sample("control", survey.jokeFindings().control());
  sample("escapes", survey.jokeFindings().escapes());
  sample("copies", survey.copies().copies());
  sample("Windows quotes", survey.jokeFindings().windowsQuotes());
  out << "codes " << survey.codes().count() << ":";
  for (const FoundCode& code : survey.codes().codes()) {
    out << " " << code.joke << "." << code.line << " " << code.text;
  }
  out << "\n";
  return out.str();
}

}  // namespace gagwit::testing

#endif  // GAGWIT_TESTING_SURVEY_MODEL_H_
