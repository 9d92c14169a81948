#include "jokes/checkpoints.h"

#include <algorithm>

namespace gagwit {

Checkpoints::Checkpoints(std::uint64_t size, std::uint64_t leastSpan)
    : span_(std::max<std::uint64_t>({leastSpan, size / kMost, 1})) {}

void Checkpoints::add(Checkpoint checkpoint) {
  if (kept_.size() == kMost) {
    std::size_t kept = 0;
    for (std::size_t i = 1; i < kept_.size(); i += 2) kept_[kept++] = kept_[i];
    kept_.resize(kept);
    span_ *= 2;
  }
  kept_.push_back(checkpoint);
  // The separators of a span, as the jokes so far have them: the bytes before the first
  // separator tell nothing of them, the header or nothing at all, so the next separator is the
  // next checkpoint.
  std::uint64_t passed = checkpoint.separator - 1;
  if (passed == 0) {
    next_ = checkpoint.separator + 1;
    return;
  }
  std::uint64_t bytesEach = std::max<std::uint64_t>(1, checkpoint.start / passed);
  next_ = checkpoint.separator + std::max<std::uint64_t>(1, span_ / bytesEach);
}

std::optional<Checkpoint> Checkpoints::atOrBefore(std::uint64_t separator) const {
  auto after = std::upper_bound(kept_.begin(), kept_.end(), separator,
                                [](std::uint64_t number, const Checkpoint& checkpoint) {
                                  return number < checkpoint.separator;
                                });
  if (after == kept_.begin()) return std::nullopt;
  return *(after - 1);
}

}  // namespace gagwit
