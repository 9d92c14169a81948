#ifndef GAGWIT_BASE_RUN_FAILURE_H_
#define GAGWIT_BASE_RUN_FAILURE_H_

#include <string>

namespace gagwit {

// The one failure of a run. It is thrown where a file operation fails, where a read meets the end
// of a file, or where the driver finds the run cannot go on, and it is caught once in each
// driver (gagwit's, gagwit-check's, gagwit-import's), which decides what it means: the run's
// from the phase the run is in.
struct RunFailure {
  enum class Kind {
    kEndOfFile,     // a read found no byte left
    kOpenFailed,    // an input file is missing, unreadable or of the wrong kind
    kReadFailed,    // reading an open input file failed
    kLineTooLong,   // a line of 32767 bytes or more
    kStatusFailed,  // what a name stands for could not be found out
    kCreateFailed,  // a file to write (a display file, the import's collection) could not be made
    kWriteFailed,   // writing or closing a file to write failed
    kNoJokes,       // the joke data file has fewer than two separators
    kSameDisplayFile,  // both display files name one file
    kDisplayIsInput,   // a display file names the configuration or the joke data file
    kRandomFailed,     // the system's random source could not be read
    // The import's own.
    kOutputIsInput,  // an input is the file the collection replaces
    kOutputFailed,   // standard output, where the collection goes, could not be written
    kInputNotHeld,   // a scratch file could not hold an input, to be read twice
    kOutputNotHeld,  // a scratch file could not hold the collection until every input was read
  };

  Kind kind;
  std::string name;         // the file concerned, as the run named it
  int error = 0;            // the errno value of the system call that failed, where one did
  std::string reason = {};  // why, in words, where no errno value says it
};

}  // namespace gagwit

#endif  // GAGWIT_BASE_RUN_FAILURE_H_
