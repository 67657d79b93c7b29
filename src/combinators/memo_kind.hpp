// Kinds of remembered readings: the small numbers that name, in the failure
// memo's records, the readers and item loops whose failures are remembered.
// Each module defines the kinds of its own readers, with numbers from a range
// of its own; the conversion checks that no two modules' ranges meet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "model/text.hpp"

namespace morvane {

/// A reader (with its mode) whose failures are remembered, or an item loop
/// of such readers. A small number, so that what is kept per kind is an array.
struct MemoKind {
  std::uint8_t id;
  constexpr bool operator==(const MemoKind&) const = default;
};

/// How many kinds there can be: every id is below it.
inline constexpr std::size_t kMemoKindCount = 64;

/// The ids of one module's kinds: `first` and the `count` after it.
struct MemoKindRange {
  std::uint8_t first;
  std::uint8_t count;
  /// The `n`th kind of the range; a number past its end does not compile.
  consteval MemoKind operator[](std::uint8_t n) const {
    if (n >= count) throw "a memo kind beyond its module's range";
    return MemoKind{static_cast<std::uint8_t>(first + n)};
  }
};

/// Whether every range lies below kMemoKindCount and no two of them meet.
consteval bool rangesApart(std::initializer_list<MemoKindRange> ranges) {
  for (const MemoKindRange* a = ranges.begin(); a != ranges.end(); ++a) {
    if (a->first + a->count > kMemoKindCount) return false;
    for (const MemoKindRange* b = ranges.begin(); b != a; ++b)
      if (a->first < b->first + b->count && b->first < a->first + a->count) return false;
  }
  return true;
}

/// How the end texts of an item loop follow from its tag (see EndTexts).
enum class LoopEnd : std::uint8_t {
  Unknown,  // none known: only the records of loops of the same kind and tag tell that it fails
  Text,     // the loop's own end text, whatever its tag
  Tag,      // the tag, an end text as written
  NameTag,  // a named end text with the tag as its name
};

/// An item loop whose failure is remembered for the places it passed. Loops
/// that read their items with one item reader share their records (see
/// rememberedManyTillFold); what ends a loop tells where a record of another
/// loop says that it fails too.
struct LoopKind {
  MemoKind kind;
  MemoKind itemReader;  // the item reader (with its mode) the loop reads with
  LoopEnd end = LoopEnd::Unknown;
  TextView endText = {};  // for LoopEnd::Text
};

}  // namespace morvane
