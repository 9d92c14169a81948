#ifndef GAGWIT_JOKES_SURVEY_PARTS_H_
#define GAGWIT_JOKES_SURVEY_PARTS_H_

// The survey of a collection that lies whole in memory (a mapped file), taken in parts at once,
// each on a thread of its own, with the same findings as one survey of the whole.

#include <cstddef>
#include <functional>
#include <string_view>

#include "jokes/collection_survey.h"
#include "jokes/file_bytes_survey.h"

namespace gagwit {

// Where a part after the first may start: right after the first line at or after `from` that a
// reader of the whole file takes for a separator however the lines before it read: "***" and CR
// LF, after a CR and LF that follow a byte that is neither LF nor NUL (a CR after an LF within a
// line ends no line). bytes.size() where there is none.
std::size_t partStart(std::string_view bytes, std::size_t from);

// Takes every line of `bytes`, the whole collection as a TextLineReader named `name` reads it,
// into `survey` (made, not yet fed; it is not finished) and every byte into `bytesSurvey`
// (finished), in up to `parts` parts at once; as addLines and a SurveyedSource would. `passed` is
// told of each stretch of bytes that no part reads any more, from the parts' threads at once. A
// part's failure (bad_alloc) is thrown here once all parts have ended.
void surveyInParts(std::string_view bytes, const std::string& name, unsigned parts,
                   CollectionSurvey& survey, FileBytesSurvey& bytesSurvey,
                   const std::function<void(std::size_t from, std::size_t size)>& passed);

}  // namespace gagwit

#endif  // GAGWIT_JOKES_SURVEY_PARTS_H_
