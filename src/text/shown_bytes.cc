/*
 * Copies text that holds no control byte but TAB as it is, and otherwise builds it anew with caret
 * pairs.
 */
#include "text/shown_bytes.h"

#include <algorithm>

namespace gagwit {
namespace {

// Unsigned, since 0xC3 in a signed char would be negative and count as below 0x20.
bool acts(unsigned char byte) { return (byte < 0x20 && byte != '\t') || byte == 0x7F; }

}  // namespace

std::string shownBytes(std::string_view bytes) {
  if (std::none_of(bytes.begin(), bytes.end(), [](char byte) { return acts(byte); })) {
    return std::string(bytes);
  }
  std::string shown;
  shown.reserve(bytes.size() + 8);
  for (char byte : bytes) {
    auto value = static_cast<unsigned char>(byte);
    if (!acts(value)) {
      shown += byte;
    } else {
      shown += '^';
      // ESC gives 0x1B + 0x40 = 0x5B, '['; 0x7F + 0x40 would leave ASCII, so it has its own case.
      shown += value == 0x7F ? '?' : static_cast<char>(value + 0x40);
    }
  }
  return shown;
}

}  // namespace gagwit
