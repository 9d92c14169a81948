// A survey taken in parts, each from right after a separator line: the numbers a part counts from
// its own start are moved on by what the parts before it counted.

#include <algorithm>

#include "jokes/collection_survey.h"

namespace gagwit {

CollectionSurvey CollectionSurvey::forPartAfterSeparator() const {
  CollectionSurvey part(mostJokesCompared_);
  part.lookedFor_ = lookedFor_;
  part.found_.assign(lookedFor_.size(), {});
  part.codeFamilies_ = codeFamilies_;
  // The separator before the part is counted, so that the part's first joke is its joke 1; its
  // line is this survey's, not the part's.
  part.separators_ = 1;
  return part;
}

void CollectionSurvey::append(const CollectionSurvey& part) {
  const std::uint64_t lines = lines_;
  const std::uint64_t jokes = separators_ - 1;  // the part's joke n is joke jokes + n
  auto shifted = [](std::uint64_t number, std::uint64_t shift) {
    return number == 0 ? 0 : number + shift;
  };
  if (longLine_ == 0 && part.longLine_ != 0) {
    longLine_ = lines + part.longLine_;
    reachable_ = jokes + part.reachable_;
  }
  if (longLine_ == 0 || longLine_ > lines) {
    // The jokes looked for are found up to the first line too long only.
    for (std::size_t i = 0; i < found_.size(); ++i) {
      for (std::uint64_t joke : {part.found_[i].joke, part.found_[i].sameAs}) {
        if (joke == 0) continue;
        if (found_[i].joke == 0) {
          found_[i].joke = jokes + joke;
        } else if (found_[i].sameAs == 0) {
          found_[i].sameAs = jokes + joke;
        }
      }
    }
  }
  std::size_t room = mostJokesCompared_ - jokeHashes_.size();
  if (duplicatesComparedTo_ == 0 && part.jokeHashes_.size() > room) {
    duplicatesComparedTo_ = mostJokesCompared_;
  }
  auto kept = part.jokeHashes_.begin() +
              static_cast<std::ptrdiff_t>(std::min(room, part.jokeHashes_.size()));
  if (jokeHashes_.capacity() == 0) jokeHashes_.reserve(mostJokesCompared_);
  std::size_t first = jokeHashes_.size();
  jokeHashes_.insert(jokeHashes_.end(), part.jokeHashes_.begin(), kept);
  for (const LongLineJoke& joke : part.longLineJokes_) {
    if (first + joke.kept >= jokeHashes_.size()) break;
    jokeHashes_[first + joke.kept] = longLineHash(lines + joke.longLine, joke.jokeLines);
  }
  codeCount_ += part.codeCount_;
  for (const FoundCode& code : part.codes_) {
    if (codes_.size() == kCodesKept) break;
    codes_.push_back(code);
    codes_.back().joke += jokes;
  }
  nearSeparators_.append(part.nearSeparators_, lines);
  lfLines_.append(part.lfLines_, lines);
  tallJokes_.append(part.tallJokes_, jokes);
  wideJokes_.append(part.wideJokes_, jokes);
  utf8Jokes_.append(part.utf8Jokes_, jokes);
  windowsQuoteJokes_.append(part.windowsQuoteJokes_, jokes);
  controlJokes_.append(part.controlJokes_, jokes);
  // The joke still open is the part's.
  lines_ = lines + part.lines_;
  separators_ = jokes + part.separators_;
  jokeFirstLine_ = lines + part.jokeFirstLine_;
  jokeBlank_ = part.jokeBlank_;
  jokeWide_ = part.jokeWide_;
  jokeUtf8_ = part.jokeUtf8_;
  jokeWindowsQuotes_ = part.jokeWindowsQuotes_;
  jokeControl_ = part.jokeControl_;
  jokeLongLine_ = shifted(part.jokeLongLine_, lines);
  hash_ = part.hash_;
  codesInJoke_ = part.codesInJoke_;
}

}  // namespace gagwit
