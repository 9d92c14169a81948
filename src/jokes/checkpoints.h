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

// At most kMost checkpoints, evenly spread over the separators counted: one every spacing()
// separators, the spacing doubling (and every other checkpoint dropped) when they fill up, so
// that memory stays the same whatever the collection's size.
class Checkpoints {
 public:
  static constexpr std::size_t kMost = 1024;

  // The separator number at which the next checkpoint is due.
  std::uint64_t next() const { return next_; }
  // Keeps `checkpoint`, the separator next() named.
  void add(Checkpoint checkpoint);
  // The last checkpoint at or before separator `separator`, if any.
  std::optional<Checkpoint> atOrBefore(std::uint64_t separator) const;

  std::size_t size() const { return kept_.size(); }
  std::uint64_t spacing() const { return spacing_; }

 private:
  std::vector<Checkpoint> kept_;
  std::uint64_t spacing_ = 1;
  std::uint64_t next_ = 1;
};

}  // namespace gagwit

#endif  // GAGWIT_JOKES_CHECKPOINTS_H_
