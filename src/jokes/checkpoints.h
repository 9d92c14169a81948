#ifndef GAGWIT_JOKES_CHECKPOINTS_H_
#define GAGWIT_JOKES_CHECKPOINTS_H_

// Places in a joke collection that the counting pass passes, so that the extraction can start
// near its joke instead of at the start of the file.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace gagwit {

// A separator line: its number (from 1) and where it starts in the file.
struct Checkpoint {
  std::uint64_t separator = 0;
  std::uint64_t start = 0;
};

// At most kMost checkpoints, about a span of bytes apart: a 1,024th of the file, and at least
// kLeastSpan, since a count that stops at a checkpoint scans more slowly around it. When they fill
// up (the file grew, or its jokes differ in length), every other one goes and the span doubles,
// so that memory stays the same whatever the collection's size.
class Checkpoints {
 public:
  static constexpr std::size_t kMost = 1024;
  static constexpr std::uint64_t kLeastSpan = std::uint64_t{1} << 18;

  // For a file of `size` bytes; `leastSpan` is for tests that want many checkpoints.
  explicit Checkpoints(std::uint64_t size = 0, std::uint64_t leastSpan = kLeastSpan);

  // The separator number at which the next checkpoint is due.
  std::uint64_t next() const { return next_; }
  // Keeps `checkpoint`, the separator next() named.
  void add(Checkpoint checkpoint);
  // The last checkpoint at or before separator `separator`, if any.
  std::optional<Checkpoint> atOrBefore(std::uint64_t separator) const;

  std::size_t size() const { return kept_.size(); }

 private:
  std::vector<Checkpoint> kept_;
  std::uint64_t span_;  // the bytes wanted between checkpoints
  std::uint64_t next_ = 1;
};

}  // namespace gagwit

#endif  // GAGWIT_JOKES_CHECKPOINTS_H_
