/*
 * Counts the separator lines of a joke file, turns that count and 64 random bits into a joke
 * number, and hands out the lines of that joke. Counting comes first, since the choice needs the
 * total; the checkpoints it leaves let the extraction start near the joke.
 */
#include "jokes/joke_selection.h"

#include <cmath>
#include <random>

#include "base/run_failure.h"

namespace gagwit {

namespace {

constexpr std::string_view kSeparator = "***";

}  // namespace

bool isSeparator(std::string_view line) { return line == kSeparator; }

SeparatorCount countSeparators(TextLineReader& reader, Checkpoints* checkpoints) {
  SeparatorCount count;
  for (;;) {
    // The count at which to pause for the next checkpoint; without checkpoints nothing pauses the
    // pass.
    std::uint64_t most = checkpoints != nullptr ? checkpoints->next() : UINT64_MAX;
    LineRead end = reader.skipLines(kSeparator, count.separators, most);
    if (end != LineRead::kLine) {
      count.stoppedAtLongLine = end == LineRead::kTooLong;
      return count;
    }
    // Keeps where the separator line starts, so that a later seek reads that separator again and
    // can check it.
    if (checkpoints != nullptr) checkpoints->add({count.separators, reader.lastFoundStart()});
  }
}

std::uint64_t jokeNumberFor(std::uint64_t separators, double fraction) {
  std::uint64_t jokes = separators - 1;
  // With 13 separators there are 12 jokes: fraction 0.5 gives offset 6, joke 7.
  auto offset = static_cast<std::uint64_t>(std::floor(static_cast<double>(jokes) * fraction));
  // Rounding can lift a product just below `jokes` up to it; the last joke is as far as it goes.
  return offset < jokes ? offset + 1 : jokes;
}

std::uint64_t chooseJokeNumber(std::uint64_t separators, std::uint64_t seed) {
  std::mt19937_64 generator(seed);
  double fraction = std::generate_canonical<double, 53>(generator);
  return jokeNumberFor(separators, fraction);
}

std::uint64_t randomWord(System& system) {
  unsigned char bytes[8];
  if (Error error = retryingInterrupted([&] { return system.randomBytes(bytes, sizeof bytes); })) {
    throw RunFailure{RunFailure::Kind::kRandomFailed, "the system's random source", error};
  }
  std::uint64_t word = 0;
  // The first byte ends up highest, and all eight take part in the seed.
  for (unsigned char byte : bytes) word = word << 8 | byte;
  return word;
}

std::uint64_t chooseJokeAtRandom(System& system, std::uint64_t separators) {
  return chooseJokeNumber(separators, randomWord(system));
}

void extractJoke(TextLineReader& reader, std::uint64_t jokeNumber,
                 const std::function<void(std::string_view)>& sink,
                 const Checkpoints* checkpoints) {
  std::uint64_t passed = 0;
  std::optional<Checkpoint> near = checkpoints ? checkpoints->atOrBefore(jokeNumber) : std::nullopt;
  if (near && reader.seek(near->start)) {
    // Not the separator counted there: the file is not the one counted, so read it all.
    if (isSeparator(reader.readLine())) {
      // This separator is already read, so joke 7 from a checkpoint at 5 has two more to pass.
      passed = near->separator;
    } else {
      reader.seek(0);
    }
  }
  if (LineRead read = reader.skipLines(kSeparator, passed, jokeNumber); read != LineRead::kLine) {
    reader.failNoLine(read);
  }
  // Lines go out before the closing separator is seen, so a failing read leaves the sink with part
  // of the joke.
  for (std::string_view line = reader.readLine(); !isSeparator(line); line = reader.readLine()) {
    sink(line);
  }
}

}  // namespace gagwit
