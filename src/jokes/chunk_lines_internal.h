#ifndef GAGWIT_JOKES_CHUNK_LINES_INTERNAL_H_
#define GAGWIT_JOKES_CHUNK_LINES_INTERNAL_H_

// The units that mark chunks: chunk_lines.cc dispatches to them. Only their sources include it.

#include "jokes/chunk_lines.h"

#if (defined(__x86_64__) || defined(__i386__)) && !defined(_WIN32)
#define GAGWIT_SURVEY_X86 1
#endif

namespace gagwit {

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
