#ifndef GAGWIT_TESTING_SURVEY_MODEL_H_
#define GAGWIT_TESTING_SURVEY_MODEL_H_

// For tests and fuzzers: a collection surveyed its lines one by one, to check the survey of
// blocks of lines against.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "jokes/collection_survey.h"
#include "testing/string_io.h"
#include "text/text_lines.h"

namespace gagwit::testing {

// The survey of `file`, read `piece` bytes at a time, of each line as nextLine gives it, on past
// lines too long; copies looked for among the first `compared` jokes.
inline CollectionSurvey surveyLineByLine(const std::string& file, std::size_t piece,
                                         std::size_t compared) {
  CollectionSurvey survey(compared);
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
  TextLineReader reader(std::make_unique<StringSource>(file, piece), "test");
  survey.addLines(reader);
  survey.finish();
  return survey;
}

}  // namespace gagwit::testing

#endif  // GAGWIT_TESTING_SURVEY_MODEL_H_
