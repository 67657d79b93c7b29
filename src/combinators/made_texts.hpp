// The texts that readers made to put in front of the input, by what they made
// them from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "combinators/input.hpp"
#include "model/text.hpp"

namespace morvane {

/// The texts that readers made to put in front of the input, by what they
/// made them from. Input is remembered by its identity (see SegmentTable), and
/// a noted text by where it lies: a text made again from the same parts must
/// be the same text, not an equal copy, for what was remembered about reading
/// it to be found again. The parts are a part of a noted text made before (or
/// none), named by the note's id and its offset there, and the characters
/// written before and after it, in a context (the version number of the
/// table the maker told its text in, which no later table takes). What is
/// made is the maker's own, in the arena.
class MadeTexts {
 public:
  struct Parts {
    std::uint64_t note = 0;   // the id of the noted text the part lies in (0: no part)
    std::uint32_t inner = 0;  // where the part begins there (TextNote::offsetOf)
    std::size_t innerSize = 0;
    TextView before;
    TextView after;
    std::uint64_t context = 0;
    /// The characters `inner` of `note` with `before` and `after` around them.
    static Parts around(const TextNote& note, TextView inner, TextView before, TextView after, std::uint64_t context) {
      return Parts{note.id, note.offsetOf(inner.data()), inner.size(), before, after, context};
    }
    bool operator==(const Parts& o) const {
      return note == o.note && inner == o.inner && innerSize == o.innerSize && context == o.context &&
             sameText(before, o.before) && sameText(after, o.after);
    }
  };
  /// What was made of `parts`, or nullptr.
  const void* find(const Parts& parts) const {
    if (made_.empty()) return nullptr;
    const auto it = made_.find(parts);
    return it == made_.end() ? nullptr : it->second;
  }
  /// Keeps `made` for `parts`, whose texts must live as long as it does.
  void add(const Parts& parts, const void* made);
  std::size_t size() const { return log_.size(); }
  /// Forgets what was made after the first `size`.
  void truncate(std::size_t size);

 private:
  struct PartsHash {
    std::size_t operator()(const Parts& p) const;
  };
  std::unordered_map<Parts, const void*, PartsHash> made_;
  std::vector<Parts> log_;
};

}  // namespace morvane
