// The texts that readers made to put in front of the input, by what they made
// them from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "model/text.hpp"

namespace morvane {

/// The texts that readers made to put in front of the input, by what they
/// made them from. Input is remembered by its identity (see SegmentTable), and
/// a noted text by where it lies: a text made again from the same parts must
/// be the same text, not an equal copy, for what was remembered about reading
/// it to be found again. The parts are a part of a text made before (or none)
/// and the characters written before and after it, in a context (the version
/// number of the table the maker told its text in, which no later table
/// takes). What is made is the maker's own, in the arena.
class MadeTexts {
 public:
  struct Parts {
    const char32_t* inner = nullptr;
    std::size_t innerSize = 0;
    TextView before;
    TextView after;
    std::uint64_t context = 0;
    bool operator==(const Parts& o) const {
      return inner == o.inner && innerSize == o.innerSize && context == o.context && sameText(before, o.before) &&
             sameText(after, o.after);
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
