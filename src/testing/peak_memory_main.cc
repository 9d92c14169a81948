// For tests: runs a program and reports its peak resident memory. A process forked from a large
// test process would count the pages it shares with its parent; this launcher is small, so the
// program it starts is measured on its own.
//
//   gagwit_peak_memory REPORT PROGRAM [ARGUMENT...]
//
// Writes the peak in KiB to the file REPORT and exits with PROGRAM's status (255 if it did not
// exit normally).

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) return 254;
  pid_t child = fork();
  if (child == 0) {
    execv(argv[2], argv + 2);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
  }
#if defined(__APPLE__)
  long peakKiB = usage.ru_maxrss / 1024;
#else
  long peakKiB = usage.ru_maxrss;
#endif
  if (FILE* report = std::fopen(argv[1], "w")) {
    std::fprintf(report, "%ld\n", peakKiB);
    std::fclose(report);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}
