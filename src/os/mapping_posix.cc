#include "os/mapping_posix.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

namespace gagwit {
namespace {

// Where a mapping lies, for the handler of SIGBUS to find: an access past the end of a file cut
// short is signalled as an access to a page of its mapping.
struct Guarded {
  std::atomic<std::uintptr_t> begin{UINTPTR_MAX};  // UINTPTR_MAX until the slot is in use
  std::atomic<std::uintptr_t> end{0};              // 0: a free slot
  std::atomic<bool> cut{false};
};

// More than a process maps at once: a run maps one stretch of its collection at a time.
constexpr int kMostGuarded = 64;
Guarded guarded[kMostGuarded];
struct sigaction earlierAction;
std::uintptr_t pageSize = 4096;

// Puts zeroed memory, read-only, in place of the rest of the mapping that `address` falls in,
// so that the access that faulted reads a NUL byte when it is made again, and marks the mapping
// cut. For an address of no mapping of ours, the handler there was before takes the signal.
// POSIX does not list mmap among the calls a handler may make; on Linux, the one system the
// program maps files on, the C library's mmap is the system call itself, which takes no lock and
// allocates nothing; and the fault is an access to the mapping by the program's own reading (or
// a copy of its bytes), which holds no lock the call could wait for. The handler leaves errno as
// it found it.
void onBusError(int signal, siginfo_t* info, void* context) {
  int earlierErrno = errno;
  auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
  for (Guarded& slot : guarded) {
    std::uintptr_t begin = slot.begin.load(std::memory_order_acquire);
    std::uintptr_t end = slot.end.load(std::memory_order_acquire);
    if (address < begin || address >= end) continue;
    std::uintptr_t from = address & ~(pageSize - 1);
    void* zeros = ::mmap(reinterpret_cast<void*>(from), end - from, PROT_READ,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (zeros == MAP_FAILED) break;
    slot.cut.store(true, std::memory_order_release);
    errno = earlierErrno;
    return;
  }
  errno = earlierErrno;
  // Not ours: as if no handler of ours had been there, the same access faults again.
  if ((earlierAction.sa_flags & SA_SIGINFO) != 0) {
    earlierAction.sa_sigaction(signal, info, context);
  } else if (earlierAction.sa_handler != SIG_DFL && earlierAction.sa_handler != SIG_IGN) {
    earlierAction.sa_handler(signal);
  } else {
    ::signal(SIGBUS, SIG_DFL);
  }
}

Error guardMappings() {
  static Error installed = [] {
    pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    struct sigaction action = {};
    action.sa_sigaction = onBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    return ::sigaction(SIGBUS, &action, &earlierAction) == 0 ? 0 : errno;
  }();
  return installed;
}

Guarded* guardSlot(std::uintptr_t begin, std::uintptr_t end) {
  for (Guarded& slot : guarded) {
    std::uintptr_t free = 0;
    // Claimed by its end, then given its start: the handler skips a slot whose start is not set.
    if (!slot.end.compare_exchange_strong(free, end, std::memory_order_acq_rel)) continue;
    slot.cut.store(false, std::memory_order_relaxed);
    slot.begin.store(begin, std::memory_order_release);
    return &slot;
  }
  return nullptr;
}

class GuardedMapping : public MappedBytes {
 public:
  GuardedMapping(void* start, std::size_t size, Guarded* slot)
      : start_(start), size_(size), slot_(slot) {}
  ~GuardedMapping() override {
    slot_->begin.store(UINTPTR_MAX, std::memory_order_release);
    slot_->end.store(0, std::memory_order_release);
    ::munmap(start_, size_);
  }
  GuardedMapping(const GuardedMapping&) = delete;
  GuardedMapping& operator=(const GuardedMapping&) = delete;

  const char* bytes() const override { return static_cast<const char*>(start_); }
  std::size_t size() const override { return size_; }
  bool cutShort() const override { return slot_->cut.load(std::memory_order_acquire); }
  // The whole pages within the stretch only: the others hold bytes still read.
  void release(std::size_t from, std::size_t size) const override {
    std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(start_) + from;
    std::uintptr_t first = (begin + pageSize - 1) & ~(pageSize - 1);
    std::uintptr_t end = (begin + size) & ~(pageSize - 1);
    if (first < end) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
  }

 private:
  void* start_;
  std::size_t size_;
  Guarded* slot_;
};

}  // namespace

Error mapFile(int fd, std::uint64_t offset, std::size_t size,
              std::unique_ptr<MappedBytes>& mapped) {
  auto position = static_cast<off_t>(offset);
  if (position < 0 || static_cast<std::uint64_t>(position) != offset) return EOVERFLOW;
  if (size == 0) return EINVAL;
  if (Error error = guardMappings()) return error;
  // Not MAP_POPULATE: the faults of a first touch map the cached pages around them in bulk, and
  // measured faster than putting each page in place ahead.
  void* start = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, position);
  if (start == MAP_FAILED) return errno;
  auto begin = reinterpret_cast<std::uintptr_t>(start);
  Guarded* slot = guardSlot(begin, begin + size);
  if (slot == nullptr) {
    ::munmap(start, size);
    return ENOMEM;
  }
  mapped = std::make_unique<GuardedMapping>(start, size, slot);
  return 0;
}

}  // namespace gagwit
