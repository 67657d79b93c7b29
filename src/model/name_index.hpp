// NameIndex: a hashed index over a constant table of named entries, built
// once. Finding a name costs one hash of it and mostly one comparison of
// texts, where bisecting a table compares texts at every step; the command
// tables are asked about every command of a document.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cassert>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "model/text.hpp"

namespace morvane {

// The steps of hashName that other hashes of names share.
namespace name_hash {
constexpr std::uint64_t kStep = 0x9E3779B97F4A7C15ULL;
/// The hash's start for a text of `size` characters.
constexpr std::uint64_t start(std::size_t size) { return 14695981039346656037ULL ^ size; }
/// The final mix, after the last step.
constexpr std::uint64_t mixedDown(std::uint64_t h) {
  h ^= h >> 32;
  h *= 0xC2B2AE3D27D4EB4FULL;
  return h ^ (h >> 29);
}
}  // namespace name_hash

/// A hash of a text's characters. Two code points go in per step, as one
/// 64-bit word (xor, then a multiplication); a final mix brings the high
/// bits, where the second code point of each pair lands, down to the low
/// bits that pick a slot. Names are short: the steps are few.
constexpr std::uint64_t hashName(TextView name) {
  using name_hash::kStep;
  std::uint64_t h = name_hash::start(name.size());
  const char32_t* c = name.data();
  std::size_t n = name.size();
  const auto pair = [](const char32_t* p) { return std::uint64_t{p[0]} | std::uint64_t{p[1]} << 32; };
  // Two steps a turn: the loop's own instructions are half the work of a step.
  for (; n >= 4; n -= 4, c += 4) {
    h = (h ^ pair(c)) * kStep;
    h = (h ^ pair(c + 2)) * kStep;
  }
  if (n >= 2) {
    h = (h ^ pair(c)) * kStep;
    n -= 2;
    c += 2;
  }
  if (n != 0) h = (h ^ std::uint64_t{c[0]}) * kStep;
  return name_hash::mixedDown(h);
}

/// hashName of a backslash and `name`, without the two written out together:
/// the backslash and the name's first character make the first pair, and
/// the name's other characters the pairs after it.
inline std::uint64_t hashBackslashedName(TextView name) {
  using name_hash::kStep;
  std::uint64_t h = name_hash::start(name.size() + 1);
  if (name.empty()) return name_hash::mixedDown((h ^ std::uint64_t{U'\\'}) * kStep);
  h = (h ^ (std::uint64_t{U'\\'} | std::uint64_t{name[0]} << 32)) * kStep;
  std::size_t i = 1;
  for (; i + 2 <= name.size(); i += 2) h = (h ^ (std::uint64_t{name[i]} | std::uint64_t{name[i + 1]} << 32)) * kStep;
  if (i < name.size()) h = (h ^ std::uint64_t{name[i]}) * kStep;
  return name_hash::mixedDown(h);
}

/// `name` with a backslash in front, as a text of its own: the tables are
/// built once per run from hundreds of names, and names of common length
/// cost no allocation.
class BackslashedName {
 public:
  explicit BackslashedName(TextView name) {
    if (name.size() < std::size(small_)) {
      small_[0] = U'\\';
      std::copy(name.begin(), name.end(), small_ + 1);
      view_ = TextView(small_, name.size() + 1);
    } else {
      large_ = U'\\' + std::u32string(name);
      view_ = large_;
    }
  }
  BackslashedName(const BackslashedName&) = delete;
  BackslashedName& operator=(const BackslashedName&) = delete;
  TextView view() const { return view_; }

 private:
  char32_t small_[40];
  std::u32string large_;
  TextView view_;
};

/// The name an index finds an entry by: the entry itself when it is a text,
/// else its `name`. The index keeps no copy of the names.
inline TextView entryName(TextView entry) { return entry; }
template <class Entry>
TextView entryName(const Entry& entry) {
  return entry.name;
}

template <class Entry>
class NameIndex {
 public:
  static constexpr std::uint32_t kNone = UINT16_MAX;

  // Four bytes, so that an index of a few hundred names takes few pages.
  struct Slot {
    std::uint16_t hash = 0;  // the top 16 bits of the name's hash
    std::uint16_t entry = kNone;
  };

  /// The slots an index of `count` entries takes: a power of two, at least
  /// twice the entries.
  static constexpr std::size_t slotCount(std::size_t count) {
    std::size_t slots = 16;
    while (slots < 2 * count) slots *= 2;
    return slots;
  }

  /// Puts `entries` into `slots` (slotCount(entries.size()) of them, empty):
  /// each in the first free slot from `hashOf(name) & mask`, a name met again
  /// left with its first entry. At run time or when the program is built.
  template <class NameOf, class HashOf>
  static constexpr void place(std::span<const Entry> entries, NameOf nameOf, HashOf hashOf, std::span<Slot> slots) {
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const TextView name = nameOf(entries[i]);
      // One probe: a name met again stays with its first entry.
      const std::uint64_t h = hashOf(name);
      const auto high = static_cast<std::uint16_t>(h >> 48);
      std::size_t s = h & mask;
      bool known = false;
      for (; slots[s].entry != kNone && !known; s = (s + 1) & mask)
        known = slots[s].hash == high && nameOf(entries[slots[s].entry]) == name;
      if (!known) slots[s] = Slot{high, static_cast<std::uint16_t>(i)};
    }
  }

  /// Indexes `entries` (which must outlive the index) by their names, which
  /// `nameOf(entry)` gives (the entry itself, or its `name`). Of entries with
  /// equal names the first is found, as a search in table order would find it.
  template <class NameOf>
  NameIndex(std::span<const Entry> entries, NameOf nameOf)
      : NameIndex(entries, nameOf, [](TextView name) { return hashName(name); }) {}

  /// An index whose slots hold `hashOf(name)` for each entry's name instead
  /// of its hashName: lookups are then given that hash of the text they ask
  /// about (for instance the hash of the name with a prefix that the entries
  /// leave out).
  template <class NameOf, class HashOf>
  NameIndex(std::span<const Entry> entries, NameOf nameOf, HashOf hashOf) : entries_(entries) {
    // A slot holds an entry's place in 16 bits: the tables are constant and small.
    if (entries.size() >= kNone) throw std::length_error("name index: too many entries");
    for (const Entry& entry : entries) {
      [[maybe_unused]] const TextView name = nameOf(entry);
      assert(name.data() == entryName(entry).data() && name.size() == entryName(entry).size());
    }
    ownSlots_.assign(slotCount(entries.size()), Slot{});
    place(entries, nameOf, hashOf, std::span<Slot>(ownSlots_));
    slots_ = ownSlots_.data();
    mask_ = ownSlots_.size() - 1;
  }

  /// An index of `entries` over slots worked out by `place` with hashName
  /// when the program was built (see `builtSlots`); both must outlive it.
  NameIndex(std::span<const Entry> entries, std::span<const Slot> slots)
      : entries_(entries), slots_(slots.data()), mask_(slots.size() - 1) {}

  // The slots may be the index's own: a copy would share them.
  NameIndex(const NameIndex&) = delete;
  NameIndex& operator=(const NameIndex&) = delete;
  NameIndex(NameIndex&&) noexcept = default;

  /// The first entry named `name`, or nullptr.
  const Entry* find(TextView name) const {
    const std::uint32_t i = findIndex(name);
    return i == kNone ? nullptr : &entries_[i];
  }
  bool contains(TextView name) const { return findIndex(name) != kNone; }
  /// The entries indexed, and the one at place `i`.
  std::size_t size() const { return entries_.size(); }
  const Entry& operator[](std::uint32_t i) const { return entries_[i]; }
  /// The place in the entries of the first entry named `name`, or kNone.
  std::uint32_t findIndex(TextView name) const { return findIndex(name, hashName(name)); }
  /// findIndex with `hash` = hashName(name), worked out by the caller.
  std::uint32_t findIndex(TextView name, std::uint64_t h) const {
    const auto high = static_cast<std::uint16_t>(h >> 48);
    for (std::size_t s = h & mask_;; s = (s + 1) & mask_) {
      const Slot& slot = slots_[s];
      if (slot.entry == kNone) return kNone;
      if (slot.hash == high && sameShortText(entryName(entries_[slot.entry]), name)) return slot.entry;
    }
  }

 private:
  std::span<const Entry> entries_;
  std::vector<Slot> ownSlots_;  // the slots, unless worked out when the program was built
  const Slot* slots_ = nullptr;
  std::size_t mask_ = 0;
};

/// The slots of a NameIndex of the constant table `entries` by hashName of
/// `nameOf(entry)`, worked out when the program is built: an index over them
/// costs nothing on a run's start.
template <class Entry, std::size_t Count, class NameOf>
constexpr auto builtSlots(const std::array<Entry, Count>& entries, NameOf nameOf) {
  using Index = NameIndex<Entry>;
  static_assert(Count < Index::kNone, "a slot holds an entry's place in 16 bits");
  std::array<typename Index::Slot, Index::slotCount(Count)> slots{};
  Index::place(
      std::span<const Entry>(entries), nameOf, [](TextView name) { return hashName(name); },
      std::span<typename Index::Slot>(slots));
  return slots;
}

/// Facts about command names, each worked out once and shared by every
/// thread: the record of a name of `names` (given without their backslash;
/// the texts must outlive the table) is `factsOf(name)`. Records are found by
/// the hashName of the name with its backslash, which a command read from the
/// input carries in its record (see CommandNames). A record is worked out the
/// first time it is asked for, as a run asks for few of the listed names, and
/// then stays as it is for as long as the table: the records a table holds are
/// never more than its names.
template <class Facts>
class NameRecords {
 public:
  using FactsOf = Facts (*)(TextView);
  NameRecords(std::vector<TextView> names, FactsOf factsOf)
      : names_(std::move(names)),
        factsOf_(factsOf),
        index_(
            std::span<const TextView>(names_), [](TextView name) { return name; },
            [](TextView name) { return hashBackslashedName(name); }),
        records_(std::make_unique<std::atomic<const Facts*>[]>(names_.size())) {}
  NameRecords(const NameRecords&) = delete;
  NameRecords& operator=(const NameRecords&) = delete;
  ~NameRecords() {
    for (Kept* kept = kept_.load(std::memory_order_relaxed); kept != nullptr;) delete std::exchange(kept, kept->next);
  }

  /// The record of the command named `fullName` (a backslash and a name)
  /// whose hashName is `hash`, or nullptr when `names` does not hold the name.
  const Facts* find(TextView fullName, std::uint64_t hash) const {
    if (fullName.empty() || fullName[0] != U'\\') return nullptr;
    return recordAt(index_.findIndex(fullName.substr(1), hash));
  }
  /// find of the command named a backslash and `name`.
  const Facts* find(TextView name) const { return recordAt(index_.findIndex(name, hashBackslashedName(name))); }

 private:
  /// The record at place `i` of the names, or nullptr for kNone.
  const Facts* recordAt(std::uint32_t i) const {
    if (i == NameIndex<TextView>::kNone) return nullptr;
    const Facts* record = records_[i].load(std::memory_order_acquire);
    return record != nullptr ? record : make(i);
  }
  /// Works out the record at place `i`. Of threads that do so at once, the
  /// first to store its record wins, and the others take it instead of theirs
  /// (which are equal to it): a record once found never moves.
  [[gnu::noinline]] const Facts* make(std::uint32_t i) const {
    auto made = std::make_unique<Kept>(Kept{factsOf_(names_[i])});
    const Facts* stored = nullptr;
    if (!records_[i].compare_exchange_strong(stored, &made->facts, std::memory_order_acq_rel,
                                             std::memory_order_acquire))
      return stored;
    Kept* kept = made.release();
    kept->next = kept_.load(std::memory_order_relaxed);
    while (!kept_.compare_exchange_weak(kept->next, kept, std::memory_order_release, std::memory_order_relaxed)) {
    }
    return &kept->facts;
  }

  // A record made, in the chain of all of them: the few a run makes are let
  // go without a walk over every name.
  struct Kept {
    Facts facts;
    Kept* next = nullptr;
  };

  std::vector<TextView> names_;
  FactsOf factsOf_;
  NameIndex<TextView> index_;                             // a name that comes again is found at its first place
  std::unique_ptr<std::atomic<const Facts*>[]> records_;  // by place; nullptr until worked out
  mutable std::atomic<Kept*> kept_ = nullptr;             // the last record made
};

}  // namespace morvane
