// Name tables: constant tables of texts kept in ascending order of character
// codes, and the hashed indexes that look names up in them.
#pragma once

#include <algorithm>
#include <array>
#include <span>

#include "model/name_index.hpp"
#include "model/text.hpp"

namespace morvane::render {

inline constexpr TextView nameOf(TextView name) { return name; }
template <class Entry>
constexpr TextView nameOf(const Entry& entry) {
  return entry.name;
}

/// True when the names stand in strictly ascending order: sorted and all different.
template <class Entry>
constexpr bool strictlyAscending(std::span<const Entry> table) {
  for (std::size_t i = 1; i < table.size(); ++i)
    if (!(nameOf(table[i - 1]) < nameOf(table[i]))) return false;
  return true;
}

/// A hashed index of `table` by name, for the lookups made for every command.
template <class Entry>
NameIndex<Entry> indexByName(std::span<const Entry> table) {
  return NameIndex<Entry>(table, [](const Entry& e) { return nameOf(e); });
}

/// The slots of a hashed index of `table` by name, worked out at compile time.
template <class Entry, std::size_t N>
constexpr auto indexSlots(const std::array<Entry, N>& table) {
  return builtSlots(table, [](const Entry& e) { return nameOf(e); });
}

/// The hashed index of `table` over its slots `slots` (indexSlots(table)):
/// nothing is worked out when it is made.
template <class Entry, std::size_t N, std::size_t S>
NameIndex<Entry> indexByName(const std::array<Entry, N>& table,
                             const std::array<typename NameIndex<Entry>::Slot, S>& slots) {
  return NameIndex<Entry>(std::span<const Entry>(table), std::span<const typename NameIndex<Entry>::Slot>(slots));
}

/// `table` sorted by name (compile time).
template <class Entry, std::size_t N>
constexpr std::array<Entry, N> sortedByName(std::array<Entry, N> table) {
  std::sort(table.begin(), table.end(), [](const Entry& a, const Entry& b) { return nameOf(a) < nameOf(b); });
  return table;
}

}  // namespace morvane::render
