#include "jokes/joke_selection.h"

#include <cmath>
#include <random>

namespace gagwit {

bool isSeparator(std::string_view line) { return line == "***"; }

void countSeparators(TextLineReader& reader, std::uint64_t& separators) {
  for (;;) {
    if (isSeparator(reader.readLine())) ++separators;
  }
}

std::uint64_t jokeNumberFor(std::uint64_t separators, double fraction) {
  std::uint64_t jokes = separators - 1;
  auto offset = static_cast<std::uint64_t>(std::floor(static_cast<double>(jokes) * fraction));
  // Rounding can lift a product just below `jokes` up to it; the last joke is as far as it goes.
  return offset < jokes ? offset + 1 : jokes;
}

std::uint64_t chooseJokeNumber(std::uint64_t separators, std::uint64_t seed) {
  std::mt19937_64 generator(seed);
  double fraction = std::generate_canonical<double, 53>(generator);
  return jokeNumberFor(separators, fraction);
}

void extractJoke(TextLineReader& reader, std::uint64_t jokeNumber,
                 const std::function<void(std::string_view)>& sink) {
  for (std::uint64_t passed = 0; passed < jokeNumber;) {
    if (isSeparator(reader.readLine())) ++passed;
  }
  for (std::string_view line = reader.readLine(); !isSeparator(line); line = reader.readLine()) {
    sink(line);
  }
}

}  // namespace gagwit
