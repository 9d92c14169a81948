#ifndef GAGWIT_JOKES_JOKE_SELECTION_H_
#define GAGWIT_JOKES_JOKE_SELECTION_H_

// Jokes stand between separator lines "***": with N separators a data file holds the N - 1 jokes
// numbered 1 to N - 1, and lines before the first or after the last separator belong to none.

#include <cstdint>
#include <functional>
#include <string_view>

#include "jokes/checkpoints.h"
#include "os/system.h"
#include "text/text_lines.h"

namespace gagwit {

// Whether `line` is a separator: exactly "***", no other byte.
bool isSeparator(std::string_view line);

// What the counting pass found.
struct SeparatorCount {
  std::uint64_t separators = 0;
  // Whether the count stopped at a line too long for the reader, before the end of the file.
  bool stoppedAtLongLine = false;
};

// The counting pass: reads `reader` to its end, or to a line too long for it, counting the
// separators. With `checkpoints`, it keeps some of the separators it passes there. A failing
// read throws the reader's RunFailure (kReadFailed).
SeparatorCount countSeparators(TextLineReader& reader, Checkpoints* checkpoints = nullptr);

// The joke number for `fraction` (0 <= fraction < 1) among `separators` (at least 2):
// floor((separators - 1) * fraction) + 1, never above separators - 1.
std::uint64_t jokeNumberFor(std::uint64_t separators, double fraction);

// The random choice: a joke number from 1 to separators - 1 (separators at least 2), each equally
// likely, drawn from a generator seeded with `seed` alone.
std::uint64_t chooseJokeNumber(std::uint64_t separators, std::uint64_t seed);

// 64 bits from the system's random source. Throws RunFailure (kRandomFailed) when the source
// cannot be read.
std::uint64_t randomWord(System& system);

// The random choice of a run: chooseJokeNumber seeded with 64 bits of the system's random source.
// Throws RunFailure (kRandomFailed) when the source cannot be read.
std::uint64_t chooseJokeAtRandom(System& system, std::uint64_t separators);

// The extraction pass over `reader` from its start: hands each line of joke `jokeNumber` to
// `sink`, in order and unchanged, as soon as it is read, and reads nothing after the separator
// that closes the joke. A file that ends before that separator throws RunFailure (kEndOfFile), and
// a line too long to hold on the way kLineTooLong.
// With the `checkpoints` of the counting pass over this same file it starts at the last one at
// or before the joke, where the separator it names is found again, and gives the same lines.
void extractJoke(TextLineReader& reader, std::uint64_t jokeNumber,
                 const std::function<void(std::string_view)>& sink,
                 const Checkpoints* checkpoints = nullptr);

}  // namespace gagwit

#endif  // GAGWIT_JOKES_JOKE_SELECTION_H_
