// Caches of the last reads: the last run of blank items with comments, the
// last run of blanks scanned and the last control sequence read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "combinators/input.hpp"
#include "combinators/reply.hpp"
#include "model/tex.hpp"
#include "model/text.hpp"

namespace morvane {

/// The last run of blank items read that held comments: from each of its item
/// boundaries the run ends at the same place, so an element that starts inside
/// a block of comment lines does not read the rest of the block again.
struct BlankRunCache {
  struct Entry {
    std::uint32_t textOffset;  // where the run's text from this boundary begins
  };
  struct Key {
    const Segment* segment;
    std::uint32_t offset;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return std::hash<const void*>()(k.segment) ^ (static_cast<std::size_t>(k.offset) * 0x9e3779b97f4a7c15ULL);
    }
  };
  std::unordered_map<Key, Entry, KeyHash> boundaries;
  std::u32string text;
  Input end;
  // The first boundary's segment and the offsets of the boundaries there: a
  // cheap test before the map is asked.
  const Segment* segment = nullptr;
  std::uint32_t first = 0;
  std::uint32_t last = 0;
};

/// The last run of blank items scanned where errors are not recorded: a
/// reader that looks ahead past blanks (an end marker, an argument) and the
/// item reader after it often read the same blanks again at the same place.
struct LastBlankRun {
  Input at;  // where the run starts; nothing remembered while segment() is nullptr
  Input end;
  Text text;
  bool consumed = false;
};

/// The last control sequence read without expansion: readers that try one
/// alternative after another often read the same control sequence again.
struct ControlSequenceCache {
  const Segment* segment = nullptr;
  std::uint32_t offset = 0;
  Reply<const Tex*> reply;
  bool constructed = false;
  // The meaning of that control sequence in one macro table, once looked up.
  std::uint64_t macros = 0;  // the table's version
  const Tex* meaning = nullptr;
};

}  // namespace morvane
