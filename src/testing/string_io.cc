#include "testing/string_io.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace gagwit::testing {

StringSource::StringSource(std::string bytes, std::size_t chunk)
    : bytes_(std::move(bytes)), chunk_(chunk == 0 ? 1 : chunk) {}

std::size_t StringSource::read(char* buffer, std::size_t size) {
  std::size_t count = std::min({size, chunk_, bytes_.size() - position_});
  std::memcpy(buffer, bytes_.data() + position_, count);
  position_ += count;
  return count;
}

}  // namespace gagwit::testing
