#ifndef GAGWIT_OS_MAPPING_POSIX_H_
#define GAGWIT_OS_MAPPING_POSIX_H_

// For the POSIX sources of src/os only: files mapped into memory, guarded against being cut short.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "os/system.h"

namespace gagwit {

// Maps `size` bytes of the open file `fd` from `offset` read-only, as ReadableFile::map does.
// While the mapping lives, an access past the end of a file cut short under it does not end the
// process: the rest of the mapping reads as NUL bytes from then on, and cutShort says so.
Error mapFile(int fd, std::uint64_t offset, std::size_t size, std::unique_ptr<MappedBytes>& mapped);

}  // namespace gagwit

#endif  // GAGWIT_OS_MAPPING_POSIX_H_
