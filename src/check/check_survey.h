#ifndef GAGWIT_CHECK_CHECK_SURVEY_H_
#define GAGWIT_CHECK_CHECK_SURVEY_H_

#include <memory>
#include <string>

#include "base/byte_io.h"
#include "jokes/collection_survey.h"
#include "jokes/file_bytes_survey.h"

namespace gagwit {

// Takes every line of the collection `source`, named `name`, into `survey` and every byte into
// `bytesSurvey`, and finishes both: a large collection that lies whole in memory in parts at
// once, a thread for each processor (at most 16, and parts of 16 MiB at least), any other from
// its start. Throws RunFailure
// (kReadFailed) as the reading does.
void surveyCollection(std::unique_ptr<ByteSource> source, const std::string& name,
                      CollectionSurvey& survey, FileBytesSurvey& bytesSurvey);

}  // namespace gagwit

#endif  // GAGWIT_CHECK_CHECK_SURVEY_H_
