/*
 * Joins a count and its noun; only 1 takes `one`, so 0 takes `many`.
 */
#include "console/words.h"

namespace gagwit {

std::string plural(std::uint64_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace gagwit
