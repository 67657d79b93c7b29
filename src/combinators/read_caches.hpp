// Caches of the last reads: the last run of blank items with comments, the
// last run of blanks scanned and the last control sequence read. Each keys by
// the id of the segment read (Segment::id), which no later text has: memory
// given back clears none of them for their keys' sake. The last run of
// blanks and the last control sequence keep a text or a node made in the
// arena after that segment, where the element reading them may give it back
// while the segment lives on: they note the element (Env::memoryElement) and
// are taken only while its memory lives (Env::memoryLives).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "combinators/input.hpp"
#include "combinators/reply.hpp"
#include "model/tex.hpp"
#include "model/text.hpp"

namespace morvane {

/// The last run of blank items read that held comments: from each of its item
/// boundaries the run ends at the same place, so an element that starts inside
/// a block of comment lines does not read the rest of the block again.
struct BlankRunCache {
  /// An item boundary of the run in its first segment: its offset there and
  /// where the run's text from it begins.
  struct Boundary {
    std::uint32_t offset;
    std::uint32_t textOffset;
  };
  // The boundaries in the first boundary's segment, in the order read: their
  // offsets rise. A place in another segment is never asked for.
  std::vector<Boundary> boundaries;
  // The run's text, held here: it lives as long as the cache.
  std::u32string text;
  // Where the run ends: in the first boundary's segment or one below it,
  // which lives at least as long as that segment.
  Input end;
  // The first boundary's segment (its id; 0 for none) and the offsets of the
  // boundaries there: a cheap test before the boundaries are searched.
  std::uint64_t segment = 0;
  std::uint32_t first = 0;
  std::uint32_t last = 0;
  // The boundaries and the text of the run being read, kept for their
  // memory: they become the cache's once that run holds comments.
  std::vector<Boundary> reading;
  std::u32string readingText;

  /// The boundary at `offset` of the segment whose id is `segmentId`, or nullptr.
  const Boundary* find(std::uint64_t segmentId, std::uint32_t offset) const {
    if (segmentId != segment || offset < first || offset > last) return nullptr;
    const auto at = std::lower_bound(boundaries.begin(), boundaries.end(), offset,
                                     [](const Boundary& b, std::uint32_t o) { return b.offset < o; });
    return at != boundaries.end() && at->offset == offset ? &*at : nullptr;
  }
};

/// The last run of blank items scanned where errors are not recorded: a
/// reader that looks ahead past blanks (an end marker, an argument) and the
/// item reader after it often read the same blanks again at the same place.
struct LastBlankRun {
  // Where the run starts: the segment's id (0: nothing remembered), the
  // offset and the position.
  std::uint64_t segment = 0;
  std::uint32_t offset = 0;
  Point point{};
  // Where it ends (in that segment or one below it, which lives as long),
  // and its text, made in the arena after that segment while `element` was
  // the innermost element.
  Input end;
  Text text;
  bool consumed = false;
  std::uint64_t element = 0;
  bool startsAt(const Input& in) const {
    return segment != 0 && segment == in.segmentId() && offset == in.offset() && point == in.point();
  }
};

/// The last control sequence read without expansion: readers that try one
/// alternative after another often read the same control sequence again.
struct ControlSequenceCache {
  std::uint64_t segment = 0;  // the id of the segment read (0: nothing remembered)
  std::uint32_t offset = 0;
  // The reply: its node is made in the arena after that segment while
  // `element` was the innermost element, and the input after it lies in
  // that segment or one below it.
  Reply<const Tex*> reply;
  bool constructed = false;
  std::uint64_t element = 0;
  // The meaning of that control sequence in one macro table, once looked up.
  std::uint64_t macros = 0;  // the table's version
  const Tex* meaning = nullptr;
};

}  // namespace morvane
