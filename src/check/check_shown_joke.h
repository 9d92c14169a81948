#ifndef GAGWIT_CHECK_CHECK_SHOWN_JOKE_H_
#define GAGWIT_CHECK_CHECK_SHOWN_JOKE_H_

// Which joke a display file shows, as gagwit-check tells it: the joke lines of its bulletin,
// found in the collection by the survey that reads it once.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "jokes/collection_survey.h"
#include "os/system.h"
#include "text/bbs_codes.h"
#include "text/joke_config.h"

namespace gagwit {

// A display file as gagwit-check found it.
struct ShownJoke {
  bool bulletin = false;          // whether it holds the frame of a bulletin
  std::uint64_t fingerprint = 0;  // of its joke lines (see jokeFingerprint), for a bulletin
  std::int64_t written = 0;       // when its content was last written, in ns since 1970
  // How a bulletin differs from one that a run writes now, its joke aside.
  bool otherColours = false;              // the title's or the jokes' colour
  bool otherTitle = false;                // the title's text
  std::optional<CodeFamily> otherFamily;  // the frame, another family's
};

// The joke the display file `name` shows, where it is a regular file that can be read; nothing
// otherwise. The joke is told by its text alone: a bulletin written with other colours, another
// title or another family's frame (`family` is the one a run writes now) shows its joke all the
// same, and says how it differs.
std::optional<ShownJoke> readShownJoke(System& system, const std::string& name, bool colour,
                                       const JokeConfig& config, CodeFamily family);

// What the report says of a display file that shows `shown`, where the collection holds it as
// `found`: ": shows joke 49, written 2026-12-24 00:05" (local time), with how it differs from
// what a run writes now (": shows joke 49, with other colours, written ..."), or that it shows
// none of the collection's jokes.
std::string shownJokeText(System& system, const ShownJoke& shown,
                          const CollectionSurvey::Found& found);

// "YYYY-MM-DD HH:MM" of `nanosecondsSince1970`, in local time.
std::string localTimeText(System& system, std::int64_t nanosecondsSince1970);

}  // namespace gagwit

#endif  // GAGWIT_CHECK_CHECK_SHOWN_JOKE_H_
