/*
 * Serves a string's bytes from a position that reads advance and seeks set.
 */
#include "testing/string_io.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace gagwit::testing {

// A `chunk` of 0 becomes 1, or no read would hand out a byte.
StringSource::StringSource(std::string bytes, std::size_t chunk)
    : bytes_(std::move(bytes)), chunk_(chunk == 0 ? 1 : chunk) {}

std::size_t StringSource::read(char* buffer, std::size_t size) {
  std::size_t count = std::min({size, chunk_, bytes_.size() - position_});
  std::memcpy(buffer, bytes_.data() + position_, count);
  position_ += count;
  return count;
}

bool StringSource::seek(std::uint64_t offset) {
  // Held to the end, so that the subtraction in read cannot wrap.
  position_ = static_cast<std::size_t>(std::min<std::uint64_t>(offset, bytes_.size()));
  return true;
}

}  // namespace gagwit::testing
