/*
 * Turns an error number into words through one switch: the program's own codes and the listed
 * errno values get fixed text, and strerror words the rest, 0 included.
 */
#include "base/error_text.h"

#include <cerrno>
#include <cstring>

namespace gagwit {

std::string errorText(int error) {
  switch (error) {
    // The program's own codes start at 0x10000, clear of the errno values, so both kinds can share
    // this switch without a duplicate label.
    case kHeldOpen:
      return "another program holds the file open";
    case kAnotherRun:
      return "another run is writing it";
    case kNotAFile:
      return "a FIFO or a socket, not a file";
    case kSymbolicLink:
      return "a symbolic link, not a file";
    case kReplacedWhileHeld:
      return "it was replaced while the run held it";
    case ENOENT:
      return "No such file or directory";
    case EACCES:
      return "Permission denied";
    case EPERM:
      return "Operation not permitted";
    case ENOSPC:
      return "No space left on device";
    case EIO:
      return "Input/output error";
    case EISDIR:
      return "Is a directory";
    case ENOTDIR:
      return "Not a directory";
    case EROFS:
      return "Read-only file system";
    case EEXIST:
      return "File exists";
    case EBUSY:
      return "Device or resource busy";
    case EINVAL:
      return "Invalid argument";
    case ENAMETOOLONG:
      return "File name too long";
    case ELOOP:
      return "Too many levels of symbolic links";
    case EMFILE:
      return "Too many open files";
    case ENFILE:
      return "Too many open files in system";
    case EFBIG:
      return "File too large";
    case EXDEV:
      return "Invalid cross-device link";
    case ENOSYS:
      return "Function not implemented";
    // On Linux EOPNOTSUPP has this same value, so a separate case for it would not compile there.
    case ENOTSUP:
      return "Operation not supported";
#if defined(EDQUOT)
    // Not every platform defines EDQUOT, and a case naming a missing macro would break the build.
    case EDQUOT:
      return "Disk quota exceeded";
#endif
    default:
      // The C library's own words for the rest (ENXIO, ESTALE, ETXTBSY, EMLINK, ...).
      return std::strerror(error);
  }
}

}  // namespace gagwit
