// The bound on rewriting: the texts put in front of the input, and their
// characters, counted since the last document character was consumed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "combinators/input.hpp"
#include "model/arena.hpp"

namespace morvane {

/// The one bound on rewriting: counts the texts put in front of the input, and
/// their characters, since the last character of the document was consumed.
/// Reading that backtracks can go back and forth between a few places of the
/// document (a look-ahead reads on past document characters, fails, and the
/// reading goes on at the earlier place): the rewrites at a place it comes
/// back to are counted on from where they were left, so that an endless loop
/// through such places meets the bound too.
class RewriteBound {
 public:
  static constexpr std::uint64_t kMaxRewrites = 100000;
  static constexpr std::uint64_t kBaseCharacters = 10000000;  // plus ten times the document's length

  void setDocumentLength(std::uint64_t length) { maxCharacters_ = kBaseCharacters + 10 * length; }
  /// Counts one rewrite of `characters` characters at `anchor`; stops the run past the bound.
  void count(const DocumentAnchor& anchor, std::uint64_t characters);
  /// The rewrites counted in all.
  std::uint64_t total() const { return total_; }
  /// The anchor of the last rewrite, when one was counted.
  const Segment* lastSegment() const { return started_ ? last_.segment : nullptr; }
  /// Makes the last anchor one that no input can have again (its segment is
  /// given back): the next rewrite starts a new count, as it would have.
  void forgetLastSegment();
  /// Forgets the counts of the places left in memory allocated after `mark`,
  /// which is given back: their addresses can name new text. `lastMark`: no
  /// older mark is left whose memory could be given back later.
  void forgetPlacesLeftIn(const Arena& arena, const Arena::Mark& mark, bool lastMark);

 private:
  /// The rewrite count of a place left, in a slot chosen by the place.
  struct Left {
    DocumentAnchor anchor;
    std::uint64_t rewrites = 0;
  };
  static constexpr std::size_t kLeftSlots = 64;
  static std::size_t slotOf(const DocumentAnchor& a) {
    const auto seg = reinterpret_cast<std::uintptr_t>(a.segment);
    return static_cast<std::size_t>(((seg >> 4) ^ (a.offset * 0x9E3779B1u)) % kLeftSlots);
  }
  std::array<Left, kLeftSlots> left_{};
  bool leftStored_ = false;  // places were left since all memory given back was checked
  DocumentAnchor last_{};
  bool started_ = false;
  std::uint64_t rewrites_ = 0;
  std::uint64_t total_ = 0;
  std::uint64_t characters_ = 0;
  std::uint64_t maxCharacters_ = kBaseCharacters;
};

}  // namespace morvane
