// A survey taken in parts, each from right after a separator line: the numbers a part counts from
// its own start are moved on by what the parts before it counted.

#include <utility>

#include "jokes/collection_survey.h"

namespace gagwit {

CollectionSurvey CollectionSurvey::forPartAfterSeparator() const {
  CollectionSurvey part;
  part.copies_ = copies_.sameBound();
  part.lookedFor_ = lookedFor_.sameFingerprints();
  part.codes_ = codes_.sameFamilies();
  // The separator before the part is counted, so that the part's first joke is its joke 1; its
  // line is this survey's, not the part's.
  part.separators_ = 1;
  return part;
}

void CollectionSurvey::append(CollectionSurvey&& part) {
  const std::uint64_t lines = lines_;
  const std::uint64_t jokes = separators_ - 1;  // the part's joke n is joke jokes + n
  if (longLine_ == 0 && part.longLine_ != 0) {
    longLine_ = lines + part.longLine_;
    reachable_ = jokes + part.reachable_;
  }
  // The jokes looked for are found up to the first line too long only.
  if (longLine_ == 0 || longLine_ > lines) lookedFor_.append(part.lookedFor_, jokes);
  copies_.append(std::move(part.copies_), lines);
  codes_.append(part.codes_, jokes);
  lineFindings_.append(part.lineFindings_, lines);
  jokeFindings_.append(part.jokeFindings_, jokes);
  // The joke still open is the part's.
  lines_ = lines + part.lines_;
  separators_ = jokes + part.separators_;
  jokeFirstLine_ = lines + part.jokeFirstLine_;
  jokeBlank_ = part.jokeBlank_;
  jokeLongLine_ = part.jokeLongLine_ == 0 ? 0 : lines + part.jokeLongLine_;
  hash_ = part.hash_;
}

}  // namespace gagwit
