#ifndef GAGWIT_CHECK_CHECK_WARNINGS_H_
#define GAGWIT_CHECK_CHECK_WARNINGS_H_

// gagwit-check's findings, in a sysop's words: what a run would read wrongly or show badly
// (warnings), each with how to mend it, and what is fine but worth knowing (notes).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/warning_names.h"
#include "jokes/collection_survey.h"
#include "jokes/file_bytes_survey.h"
#include "text/joke_config.h"

namespace gagwit {

struct Findings {
  std::vector<std::string> notes;
  std::vector<Warning> warnings;
};

// The findings of a configuration as a run reads it: a byte-order mark, LF line ends, a title too
// wide, colour names not in the table (with the nearest, or the table's names), spaces around
// names, display files that look swapped.
// `families` are those whose codes a title must not hold.
Findings configurationFindings(const JokeConfig& config, CodeFamilies families);

// The findings of the joke data file `data`, from its lines as a run reads them and from its bytes.
Findings collectionFindings(const CollectionSurvey& lines, const FileBytesSurvey& bytes,
                            const std::string& data);

// Why the joke data file `data` holds no joke for a run: its separators, and what hid the others.
std::string noJokesCause(const CollectionSurvey& lines, const FileBytesSurvey& bytes,
                         const std::string& data);

// The gagwit-import command, with `options` (each followed by a space), that writes a mended copy
// of the joke data file `data` beside it, and what to do then.
std::string importAdvice(const std::string& data, std::string_view options);

// A code as the report shows it: in double quotes, its control bytes shown.
std::string codeText(std::string_view code);

// What to do with a file whose lines end in LF only.
inline constexpr std::string_view kLfAdvice =
    "convert the file to CR LF line ends, for example with unix2dos";

}  // namespace gagwit

#endif  // GAGWIT_CHECK_CHECK_WARNINGS_H_
