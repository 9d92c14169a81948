#ifndef GAGWIT_JOKES_CHUNK_LINES_INTERNAL_H_
#define GAGWIT_JOKES_CHUNK_LINES_INTERNAL_H_

// The units that mark chunks: chunk_lines.cc dispatches to one unit per file,
// chunk_lines_portable.cc, chunk_lines_avx2.cc and chunk_lines_avx512.cc. Only their sources
// include it.
// The vector units look at each chunk one byte earlier too, which gives them the byte before each
// byte: they take chunks after a block's first only, the byte before `bytes` being the block's.

#include "jokes/chunk_lines.h"
#include "text/acting_codes.h"

#if (defined(__x86_64__) || defined(__i386__)) && !defined(_WIN32)
#define GAGWIT_SURVEY_X86 1
#endif

namespace gagwit {

// Each unit compares a chunk with the bytes of these tables one by one, the printable ones: a
// Ctrl-A is among the unprintable bytes that every line with one is marked for.
static_assert(kCodeLeads == std::string_view("@|%\x01") && kCommandLeads == "!$",
              "the units compare with the bytes that start codes: change them with the tables");

std::size_t markChunksPortable(const char* bytes, std::size_t at, std::size_t count,
                               ChunkCarry& carry, ChunkLines* marked);
#if defined(GAGWIT_SURVEY_X86)
std::size_t markChunksAvx2(const char* bytes, std::size_t at, std::size_t count, ChunkCarry& carry,
                           ChunkLines* marked);
std::size_t markChunksAvx512(const char* bytes, std::size_t at, std::size_t count,
                             ChunkCarry& carry, ChunkLines* marked);
#endif

}  // namespace gagwit

#endif  // GAGWIT_JOKES_CHUNK_LINES_INTERNAL_H_
