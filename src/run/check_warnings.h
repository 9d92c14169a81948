#ifndef GAGWIT_RUN_CHECK_WARNINGS_H_
#define GAGWIT_RUN_CHECK_WARNINGS_H_

// gagwit-check's warnings, in a sysop's words: what a run would read wrongly or show badly.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "jokes/collection_survey.h"
#include "text/joke_config.h"

namespace gagwit {

// The warnings of a configuration as a run reads it: a byte-order mark, LF line ends, colour
// names not in the table (with the nearest), spaces around names, display files that look
// swapped.
std::vector<std::string> configurationWarnings(const JokeConfig& config);

// The warnings of a survey of the joke collection.
std::vector<std::string> collectionWarnings(const CollectionSurvey& survey);

// "1 line" or "2 lines": `count` and the word for it.
std::string plural(std::uint64_t count, std::string_view one, std::string_view many);

// What to do with a file whose lines end in LF only.
inline constexpr std::string_view kLfAdvice =
    "the lines end in LF only; convert the file to CR LF line ends, for example with unix2dos";

}  // namespace gagwit

#endif  // GAGWIT_RUN_CHECK_WARNINGS_H_
