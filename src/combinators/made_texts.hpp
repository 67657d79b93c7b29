// The texts that readers made to put in front of the input, by what they made
// them from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "combinators/element_memory.hpp"
#include "combinators/input.hpp"
#include "combinators/record_count.hpp"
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
/// made is the maker's own, in the arena, and so are the texts written
/// before and after the part: a record is taken only while the element it
/// was made in has its memory (see ElementMemory).
class MadeTexts {
 public:
  /// `made`, where given, counts the texts made.
  explicit MadeTexts(const ElementMemory& elements, RecordCount* made = nullptr)
      : made_(0, PartsHash{}, SameParts{&elements}), elements_(elements), count_(made) {}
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
  /// Keeps `made` for `parts`, whose texts must live as long as it does (an
  /// earlier one stays).
  void add(const Parts& parts, const void* made);
  std::size_t size() const { return log_.size(); }
  /// size() when the count of records (see the constructor) stood at `count`.
  std::size_t sizeBy(std::uint64_t count) const { return listedBy(log_, count); }
  /// Forgets what was made after the first `size`: only to save memory, as
  /// what was made in an element given back is not taken anyway.
  void truncate(std::size_t size);

 private:
  // A record's parts with their hash, taken when it was made, and the
  // element whose memory holds its texts: a record whose memory is given
  // back is hashed and compared without a look at them.
  struct Kept {
    Parts parts;
    std::size_t hash;
    std::uint64_t element;
  };
  struct PartsHash {
    using is_transparent = void;
    std::size_t operator()(const Parts& p) const;
    std::size_t operator()(const Kept& k) const { return k.hash; }
  };
  struct SameParts {
    using is_transparent = void;
    const ElementMemory* elements;
    // Two records are one only when they are the same record: add keeps no
    // second record of parts that one alive holds.
    bool operator()(const Kept& a, const Kept& b) const {
      return a.element == b.element && a.hash == b.hash && a.parts.note == b.parts.note &&
             a.parts.inner == b.parts.inner && a.parts.innerSize == b.parts.innerSize &&
             a.parts.context == b.parts.context && a.parts.before.data() == b.parts.before.data() &&
             a.parts.before.size() == b.parts.before.size() && a.parts.after.data() == b.parts.after.data() &&
             a.parts.after.size() == b.parts.after.size();
    }
    bool operator()(const Kept& a, const Parts& b) const { return elements->lives(a.element) && a.parts == b; }
    bool operator()(const Parts& a, const Kept& b) const { return (*this)(b, a); }
  };
  std::unordered_map<Kept, const void*, PartsHash, SameParts> made_;
  struct Listed {
    Kept kept;
    std::uint64_t listed;  // its number (countRecord)
  };
  std::vector<Listed> log_;
  const ElementMemory& elements_;
  RecordCount* count_;
};

}  // namespace morvane
