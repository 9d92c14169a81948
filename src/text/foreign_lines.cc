#include "text/foreign_lines.h"

#include <algorithm>
#include <array>
#include <bit>
#include <utility>

#include "base/byte_words.h"
#include "text/acting_codes.h"
#include "text/text_lines.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gagwit {
namespace {

constexpr std::size_t kBufferSize = std::size_t{256} << 10;
constexpr std::string_view kMark = "\xef\xbb\xbf";

// What a byte is to the reader: the end of a line or of the text, or a byte a line is noted for.
enum : unsigned char { kEnds = 1, kControl = 2, kHigh = 4, kCode = 8 };

constexpr auto kByteClasses = [] {
  std::array<unsigned char, 256> classes{};
  for (int byte = 0; byte < 0x20; ++byte) classes[byte] = kControl;
  classes['\t'] = classes['\x1b'] = 0;
  classes['\n'] = classes['\r'] = classes[static_cast<unsigned char>(kCtrlZ)] = kEnds;
  classes[0x7f] = kControl;
  for (int byte = 0x80; byte < 0x100; ++byte) classes[byte] = kHigh;
  for (char lead : kCodeLeads) classes[static_cast<unsigned char>(lead)] |= kCode;
  return classes;
}();

#if defined(__SSE2__)
// Which of sixteen bytes end a line, are 0x80 or more, and are control bytes, one bit a byte.
struct ByteMasks {
  unsigned ends;
  unsigned high;
  unsigned control;
  unsigned codes;  // the bytes that start codes of BBS software
};

ByteMasks masksOf(const char* bytes) {
  __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  auto equal = [&block](char c) { return _mm_cmpeq_epi8(block, _mm_set1_epi8(c)); };
  __m128i ends = _mm_or_si128(_mm_or_si128(equal('\n'), equal('\r')), equal(kCtrlZ));
  // A signed comparison: bytes of 0x80 or more are below 0x20 too, and are taken out after.
  __m128i low = _mm_cmplt_epi8(block, _mm_set1_epi8(0x20));
  __m128i kept = _mm_or_si128(_mm_or_si128(equal('\t'), equal('\x1b')), ends);
  __m128i control = _mm_or_si128(_mm_andnot_si128(kept, low), equal('\x7f'));
  __m128i codes = _mm_setzero_si128();
  for (char lead : kCodeLeads) codes = _mm_or_si128(codes, equal(lead));
  auto high = static_cast<unsigned>(_mm_movemask_epi8(block));
  return {static_cast<unsigned>(_mm_movemask_epi8(ends)), high,
          static_cast<unsigned>(_mm_movemask_epi8(control)) & ~high,
          static_cast<unsigned>(_mm_movemask_epi8(codes))};
}
#endif

}  // namespace

ForeignLineReader::ForeignLineReader(ByteSource& source) : source_(source), buffer_(kBufferSize) {}

bool ForeignLineReader::fill() {
  if (ended_) return false;
  position_ = 0;
  filled_ = source_.read(buffer_.data(), buffer_.size());
  if (filled_ == 0) ended_ = true;
  return filled_ > 0;
}

// Ends the text at the Ctrl-Z at position_, on line `line`, noting it where bytes follow it.
void ForeignLineReader::endAtCtrlZ(std::uint64_t line) {
  bool more = position_ + 1 < filled_ || fill();
  if (more) ctrlZLine_ = line;
  ended_ = true;
  position_ = filled_ = 0;
}

void ForeignLineReader::take(const char* bytes, std::size_t count) {
  std::size_t room = kLongestForeignLine - std::min(line_.size(), kLongestForeignLine);
  if (count > room) cut_ = true;
  line_.append(bytes, std::min(count, room));
}

// Finds the end of the line from position_, noting what its bytes are; returns where it is, or
// filled_ where the buffer ends first.
std::size_t ForeignLineReader::findEnd() {
  const char* bytes = buffer_.data();
  std::size_t at = position_;
  unsigned seen = 0;
#if defined(__SSE2__)
  // Sixteen bytes at a time, as every x86-64 processor can.
  for (; at + 16 <= filled_; at += 16) {
    ByteMasks masks = masksOf(bytes + at);
    if (masks.ends != 0) {
      unsigned before = (masks.ends & (0u - masks.ends)) - 1;
      seen |= ((masks.high & before) != 0 ? kHigh : 0) |
              ((masks.control & before) != 0 ? kControl : 0) |
              ((masks.codes & before) != 0 ? kCode : 0);
      at += static_cast<std::size_t>(std::countr_zero(masks.ends));
      break;
    }
    seen |= (masks.high != 0 ? kHigh : 0) | (masks.control != 0 ? kControl : 0) |
            (masks.codes != 0 ? kCode : 0);
  }
#else
  // Printable ASCII but the bytes that start codes, most of any text, eight bytes at a time.
  auto plain = [](std::uint64_t word) {
    std::uint64_t marks = unprintableBytes(word);
    for (char lead : kCodeLeads) marks |= matchingBytes(word, lead);
    return marks == 0;
  };
  while (at + 8 <= filled_ && plain(loadWord(bytes + at))) at += 8;
#endif
  for (; at < filled_; ++at) {
    unsigned char kind = kByteClasses[static_cast<unsigned char>(bytes[at])];
    if (kind == kEnds) break;
    seen |= kind;
  }
  high_ = high_ || (seen & kHigh) != 0;
  control_ = control_ || (seen & kControl) != 0;
  codes_ = codes_ || (seen & kCode) != 0;
  return at;
}

bool ForeignLineReader::nextLine(std::string_view& line) {
  line_.clear();
  cut_ = high_ = control_ = codes_ = false;
  bool any = false;   // whether a line was started: a byte, or its end
  bool whole = true;  // whether the line lies whole in the buffer, from `start` to `stop`
  std::size_t start = position_;
  std::size_t stop = position_;
  for (;;) {
    if (position_ == filled_ && !fill()) break;
    if (std::exchange(afterCr_, false)) {
      if (buffer_[position_] == '\n') ++position_;
      continue;
    }
    if (whole) start = position_;
    stop = findEnd();
    if (stop == filled_ || buffer_[stop] == kCtrlZ) {
      // The line is gathered in line_: it goes on in the next fill of the buffer, or the
      // buffer is filled again after the Ctrl-Z that ends the text.
      take(buffer_.data() + position_, stop - position_);
      any = any || stop != position_;
      whole = false;
      position_ = stop;
      if (stop == filled_) continue;
      endAtCtrlZ(lineNumber_ + 1);
      break;
    }
    if (!whole) take(buffer_.data() + position_, stop - position_);
    any = true;
    position_ = stop + 1;
    afterCr_ = buffer_[stop] == '\r';
    break;
  }
  if (!any) return false;
  ++lineNumber_;
  if (whole) {
    cut_ = stop - start > kLongestForeignLine;
    line = std::string_view(buffer_.data() + start, std::min(stop - start, kLongestForeignLine));
  } else {
    line = line_;
  }
  if (lineNumber_ == 1 && line.starts_with(kMark)) {
    mark_ = true;
    line.remove_prefix(kMark.size());
  }
  codes_ = codes_ || startsWithCommand(line);
  return true;
}

}  // namespace gagwit
