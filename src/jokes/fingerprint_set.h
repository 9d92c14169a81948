#ifndef GAGWIT_JOKES_FINGERPRINT_SET_H_
#define GAGWIT_JOKES_FINGERPRINT_SET_H_

// The fingerprints of the jokes written so far, for leaving out copies, in about 16 bytes a joke
// however many there are.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace gagwit {

// A set of 64-bit fingerprints, shared out by their top byte among 256 tables that each grow on
// their own: no table is ever copied whole, so growing one costs a 256th of the memory.
class FingerprintSet {
 public:
  // Adds `fingerprint`; false where it was there already.
  bool insert(std::uint64_t fingerprint);
  std::size_t size() const { return size_; }

 private:
  struct Table {
    std::vector<std::uint64_t> slots;  // open addressing; 0 for an empty slot
    std::size_t used = 0;
  };
  static void grow(Table& table);
  // Finds `key` in `table`, or the empty slot where it goes.
  static std::size_t slotOf(const Table& table, std::uint64_t key);

  std::array<Table, 256> tables_;
  std::size_t size_ = 0;
};

}  // namespace gagwit

#endif  // GAGWIT_JOKES_FINGERPRINT_SET_H_
