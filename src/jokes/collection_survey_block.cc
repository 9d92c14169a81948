// The survey of a block of lines, 64 bytes at a time: most lines of a collection are printable
// ASCII and start with neither a space, a tab nor an asterisk, and for those the survey only
// counts lines and empty lines and looks for one wider than a screen. The others, and the
// separators among them, are looked at one by one, as addLine looks at each line.

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "base/byte_words.h"
#include "jokes/chunk_lines.h"
#include "jokes/collection_survey.h"
#include "jokes/joke_selection.h"
#include "text/text_lines.h"

namespace gagwit {
namespace {

// Chunks marked at a time: few enough that their marks stay in the nearest cache.
constexpr std::size_t kChunksMarked = 64;

std::uint64_t bitsBelow(std::size_t place) {
  return place < 64 ? (std::uint64_t{1} << place) - 1 : ~std::uint64_t{0};
}

std::uint64_t count(std::uint64_t mask) { return static_cast<std::uint64_t>(bitCount(mask)); }

}  // namespace

// Where the survey of a block stands, from one chunk to the next.
struct CollectionSurvey::BlockPlace {
  std::size_t unhashed = 0;       // where the joke's bytes not hashed yet start
  std::size_t lookedAtUntil = 0;  // where the last line looked at on its own ends
};

void CollectionSurvey::addLines(TextLineReader& reader) {
  for (;;) {
    std::string_view lines;
    if (reader.nextLineBlock(lines)) {
      addLineBlock(lines);
      continue;
    }
    switch (reader.nextLine(lines)) {
      case LineRead::kLine:
        addLine(lines);
        break;
      case LineRead::kTooLong:
        addLongLine();
        reader.skipRestOfLine();
        break;
      case LineRead::kEndOfFile:
        return;
    }
  }
}

void CollectionSurvey::addLineBlock(std::string_view block) {
  BlockPlace place;
  ChunkCarry carry{kWidestLine};
  ChunkLines marks[kChunksMarked];
  // Counts the chunks marked from `first` on, then those after the last one marked.
  auto take = [&](const char* bytes, std::size_t first, std::size_t count) {
    std::size_t marked = markChunks(bytes, first * kChunkBytes, count, carry, marks);
    for (std::size_t i = 0; i < marked; ++i) addChunk(block, marks[i], place);
    lines_ += std::exchange(carry.lines, 0);
    jokeBlank_ += std::exchange(carry.empty, 0);
    widenJoke(std::exchange(carry.wide, false));
  };
  std::size_t whole = block.size() / kChunkBytes;
  for (std::size_t first = 0; first < whole; first += kChunksMarked) {
    take(block.data() + first * kChunkBytes, first, std::min(kChunksMarked, whole - first));
  }
  if (std::size_t rest = block.size() % kChunkBytes; rest != 0) {
    // Padded with a byte that is no line's end and no line's start, after the byte before.
    char padded[kChunkBytes + 1];
    std::memset(padded, 'x', sizeof padded);
    if (whole > 0) padded[0] = block[whole * kChunkBytes - 1];
    std::memcpy(padded + 1, block.data() + whole * kChunkBytes, rest);
    take(padded + 1, whole, 1);
  }
  hash_.add(block.substr(place.unhashed));
}

// Counts the lines of the chunks before the marked one, then looks at the lines its marks say to,
// and counts its own lines.
void CollectionSurvey::addChunk(std::string_view block, const ChunkLines& chunk,
                                BlockPlace& place) {
  lines_ += chunk.linesBefore;
  jokeBlank_ += chunk.emptyBefore;
  widenJoke(chunk.wideBefore);
  std::size_t at = chunk.at;
  for (std::uint64_t lookAt = chunk.lookAt; lookAt != 0; lookAt &= lookAt - 1) {
    std::size_t bit = static_cast<std::size_t>(std::countr_zero(lookAt));
    if (at + bit < place.lookedAtUntil) continue;  // a byte of a line looked at already
    std::uint64_t startsSoFar = chunk.lineStarts & bitsBelow(bit + 1);
    std::size_t start = startsSoFar != 0
                            ? at + 63 - static_cast<std::size_t>(std::countl_zero(startsSoFar))
                            : chunk.lineStart;
    std::uint64_t before = start >= at ? bitsBelow(start - at) : 0;
    std::uint64_t endsAfter = chunk.lineEnds & ~before;
    std::size_t end = endsAfter != 0 ? at + static_cast<std::size_t>(std::countr_zero(endsAfter))
                                     : block.find('\r', at + kChunkBytes);
    // Counted as addLine counts them, then given back to the chunk's counts below.
    std::uint64_t emptyBefore = count(chunk.lineStarts & chunk.lineEnds & before);
    lines_ += count(chunk.lineEnds & before);
    jokeBlank_ += emptyBefore;
    lookAtLineInBlock(block, start, end, place);
    lines_ -= count(chunk.lineEnds & before) + 1;
    jokeBlank_ -= emptyBefore;
  }
  lines_ += count(chunk.lineEnds);
  if (std::uint64_t empty = chunk.lineStarts & chunk.lineEnds; empty != 0) {
    jokeBlank_ += count(empty);
  }
}

// Looks at the line of the block from `start` to `end` as addLine does; a separator ends the joke
// whose bytes before it are not hashed yet.
void CollectionSurvey::lookAtLineInBlock(std::string_view block, std::size_t start, std::size_t end,
                                         BlockPlace& place) {
  std::string_view line = block.substr(start, end - start);
  if (isSeparator(line)) {
    ++lines_;
    endJoke(hash_.finishWith(block.substr(place.unhashed, start - place.unhashed)));
    place.unhashed = end + kLineEnd.size();
  } else {
    surveyLine(line);
  }
  place.lookedAtUntil = end;
}

}  // namespace gagwit
