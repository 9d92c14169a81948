// The survey of a block of lines, 64 bytes at a time: most lines of a collection are printable
// ASCII and start with neither a space, a tab nor an asterisk, and for those the survey only
// counts lines, empty lines and the bytes of the longest. The others, and the separators among
// them, are looked at one by one, as addLine looks at each line.

#include <algorithm>
#include <bit>
#include <cstring>

#include "jokes/chunk_lines.h"
#include "jokes/collection_survey.h"
#include "text/text_lines.h"

namespace gagwit {
namespace {

// Chunks marked at a time: few enough that their marks stay in the nearest cache.
constexpr std::size_t kChunksMarked = 64;

std::uint64_t bitsBelow(std::size_t place) {
  return place < 64 ? (std::uint64_t{1} << place) - 1 : ~std::uint64_t{0};
}

std::uint64_t count(std::uint64_t mask) { return static_cast<std::uint64_t>(std::popcount(mask)); }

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
  ChunkCarry carry{kWidestLine, 0};
  ChunkLines marks[kChunksMarked];
  std::size_t whole = block.size() / kChunkBytes;
  for (std::size_t first = 0; first < whole; first += kChunksMarked) {
    std::size_t count = std::min(kChunksMarked, whole - first);
    markChunks(block.data() + first * kChunkBytes, first * kChunkBytes, count, carry, marks);
    for (std::size_t i = 0; i < count; ++i)
      addChunk(block, (first + i) * kChunkBytes, marks[i], place);
  }
  if (std::size_t rest = block.size() % kChunkBytes; rest != 0) {
    // Padded with a byte that is no line's end and no line's start.
    char padded[kChunkBytes];
    std::memset(padded, 'x', sizeof padded);
    std::memcpy(padded, block.data() + whole * kChunkBytes, rest);
    markChunks(padded, whole * kChunkBytes, 1, carry, marks);
    addChunk(block, whole * kChunkBytes, marks[0], place);
  }
  hash_.add(block.substr(place.unhashed));
}

// Counts the lines that end in the chunk at `at` and the empty lines that start there, and looks
// at the lines its marks say to.
void CollectionSurvey::addChunk(std::string_view block, std::size_t at, const ChunkLines& chunk,
                                BlockPlace& place) {
  if (chunk.wideLine) jokeWide_ = true;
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
  lines_ += chunk.lineEndCount;
  if (std::uint64_t empty = chunk.lineStarts & chunk.lineEnds; empty != 0)
    jokeBlank_ += count(empty);
}

// Looks at the line of the block from `start` to `end` as addLine does, its bytes hashed with the
// rest of the joke's.
void CollectionSurvey::lookAtLineInBlock(std::string_view block, std::size_t start, std::size_t end,
                                         BlockPlace& place) {
  hash_.add(block.substr(place.unhashed, start - place.unhashed));
  place.unhashed = start;
  if (surveyLine(block.substr(start, end - start))) place.unhashed = end + kLineEnd.size();
  place.lookedAtUntil = end;
}

}  // namespace gagwit
