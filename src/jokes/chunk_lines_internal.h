#ifndef GAGWIT_JOKES_CHUNK_LINES_INTERNAL_H_
#define GAGWIT_JOKES_CHUNK_LINES_INTERNAL_H_

// The units that mark chunks: chunk_lines.cc dispatches to one unit per file,
// chunk_lines_portable.cc (words), chunk_lines_baseline.cc (SSE2 or NEON), chunk_lines_avx2.cc
// and chunk_lines_avx512.cc. Only their sources include it.
// The AVX units look at each chunk one byte earlier too, which gives them the byte before each
// byte: they take chunks after a block's first only, the byte before `bytes` being the block's.

#include "base/vector_build.h"
#include "jokes/chunk_lines.h"
#include "text/acting_codes.h"

namespace gagwit {

// Each unit compares a chunk with the bytes of these tables one by one, the printable ones: the
// control bytes are among the unprintable bytes that every line with one is marked for.
static_assert(kCodeLeads == std::string_view("@|%\x01\x03\x0c\x0f") && kCommandLeads == "!$",
              "the units compare with the bytes that start codes: change them with the tables");

using MarkChunks = std::size_t (*)(const char* bytes, std::size_t at, std::size_t count,
                                   ChunkCarry& carry, ChunkLines* marked);

// The chunk by chunk marking of the portable and the baseline unit, in chunks of `Chunk`.
template <class Chunk>
std::size_t markChunksOf(const char* bytes, std::size_t at, std::size_t count, ChunkCarry& carried,
                         ChunkLines* marked) {
  ChunkCarry carry = carried;  // in registers: `marked` might alias it
  std::size_t markedCount = 0;
  for (std::size_t i = 0; i < count; ++i, at += kChunkBytes) {
    Chunk chunk(bytes + i * kChunkBytes);
    markedCount += markChunk(chunk.equal('\r'), chunk.equalAny(' ', '\t', '*', '!', '$'),
                             chunk.unprintable() | chunk.equalAny('@', '|', '%'), at, carry,
                             marked[markedCount]);
  }
  carried = carry;
  return markedCount;
}

std::size_t markChunksPortable(const char* bytes, std::size_t at, std::size_t count,
                               ChunkCarry& carry, ChunkLines* marked);
#if defined(GAGWIT_BUILD_BASELINE)
std::size_t markChunksBaseline(const char* bytes, std::size_t at, std::size_t count,
                               ChunkCarry& carry, ChunkLines* marked);
#endif
#if defined(GAGWIT_BUILD_AVX2)
std::size_t markChunksAvx2(const char* bytes, std::size_t at, std::size_t count, ChunkCarry& carry,
                           ChunkLines* marked);
#endif
#if defined(GAGWIT_BUILD_AVX512)
std::size_t markChunksAvx512(const char* bytes, std::size_t at, std::size_t count,
                             ChunkCarry& carry, ChunkLines* marked);
#endif

}  // namespace gagwit

#endif  // GAGWIT_JOKES_CHUNK_LINES_INTERNAL_H_
