/*
 * Surveys a joke collection in a single reading that feeds both its lines and its bytes. A source
 * large enough for two parts or more, and able to show its content whole, is split among parts;
 * any other is read in order through a SurveyedSource, which passes the bytes on to their survey
 * as the line reader draws them.
 */
#include "check/check_survey.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "jokes/survey_parts.h"
#include "text/text_lines.h"

namespace gagwit {
namespace {

// The least a part holds: a thread costs more than surveying less.
constexpr std::size_t kLeastPart = 16 << 20;
constexpr unsigned kMostParts = 16;

unsigned partsFor(std::size_t size) {
  // hardware_concurrency may answer 0 where the number is not known.
  auto processors = std::max(1u, std::thread::hardware_concurrency());
  // 40 MiB make 2 parts given two processors, 10 MiB make 1, and 400 MiB on 32 processors stop at
  // 16.
  return static_cast<unsigned>(
      std::min<std::size_t>({processors, kMostParts, std::max<std::size_t>(1, size / kLeastPart)}));
}

}  // namespace

void surveyCollection(std::unique_ptr<ByteSource> source, const std::string& name,
                      CollectionSurvey& survey, FileBytesSurvey& bytesSurvey) {
  if (unsigned parts = partsFor(source->sizeHint()); parts > 1) {
    if (std::optional<std::string_view> bytes = source->viewWhole()) {
      ByteSource& mapped = *source;
      surveyInParts(*bytes, name, parts, survey, bytesSurvey,
                    [&mapped](std::size_t from, std::size_t size) { mapped.giveBack(from, size); });
      source->finish();  // a file cut short under the survey fails it here
      survey.finish(parts);
      return;
    }
  }
  auto surveyed = std::make_unique<SurveyedSource>(std::move(source), bytesSurvey);
  // Kept because the reader takes ownership below; it is valid as long as the reader lives.
  SurveyedSource& whole = *surveyed;
  TextLineReader reader(std::move(surveyed), name);
  survey.addLines(reader);
  survey.finish();
  // Bytes the line reader left unread still have to reach the byte survey.
  whole.readToEnd();
}

}  // namespace gagwit
