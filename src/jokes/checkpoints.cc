#include "jokes/checkpoints.h"

#include <algorithm>

namespace gagwit {

void Checkpoints::add(Checkpoint checkpoint) {
  if (kept_.size() == kMost) {
    // Keep the checkpoints at multiples of the doubled spacing: every other one.
    std::size_t kept = 0;
    for (std::size_t i = 1; i < kept_.size(); i += 2) kept_[kept++] = kept_[i];
    kept_.resize(kept);
    spacing_ *= 2;
  }
  if (checkpoint.separator % spacing_ == 0) kept_.push_back(checkpoint);
  next_ = (checkpoint.separator / spacing_ + 1) * spacing_;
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
