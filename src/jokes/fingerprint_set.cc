#include "jokes/fingerprint_set.h"

#include <algorithm>

namespace gagwit {

std::size_t FingerprintSet::slotOf(const Table& table, std::uint64_t key) {
  std::size_t mask = table.slots.size() - 1;
  std::size_t slot = static_cast<std::size_t>(key) & mask;
  while (table.slots[slot] != 0 && table.slots[slot] != key) slot = (slot + 1) & mask;
  return slot;
}

// Doubles `table`: each table is kept between two fifths and four fifths full, 10 to 20 bytes a
// fingerprint, where linear probing still finds one in a few steps.
void FingerprintSet::grow(Table& table) {
  std::vector<std::uint64_t> earlier(std::max<std::size_t>(16, table.slots.size() * 2));
  earlier.swap(table.slots);
  for (std::uint64_t key : earlier) {
    if (key != 0) table.slots[slotOf(table, key)] = key;
  }
}

bool FingerprintSet::insert(std::uint64_t fingerprint) {
  // 0 marks an empty slot: a fingerprint of 0 is kept as 1, which makes them one.
  std::uint64_t key = fingerprint == 0 ? 1 : fingerprint;
  Table& table = tables_[key >> 56];
  if ((table.used + 1) * 5 > table.slots.size() * 4) grow(table);
  std::size_t slot = slotOf(table, key);
  if (table.slots[slot] == key) return false;
  table.slots[slot] = key;
  ++table.used;
  ++size_;
  return true;
}

}  // namespace gagwit
