// Text index: where the next occurrence of a character stands in the
// remaining input, found without reading the characters before it. A scanner
// that reads everything up to one closing character ("]", "}", "{") would
// otherwise read the rest of the input once for every opener left unclosed,
// and once for every opener nested before a far closer.
//
// Long texts of the input get, the first time a search needs them, the
// offsets of the character searched for, and those of their line feeds and
// tabs: the position after the characters passed then follows from the
// offsets instead of from the characters, as Input::advance would move it.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "combinators/input.hpp"
#include "model/arena.hpp"

namespace morvane {

/// How a search of the remaining input for one character ended.
struct CharSearch {
  enum class End : std::uint8_t {
    Found,    // `at` is the input at the character
    Absent,   // the input ends without it
    Trapped,  // reading would reach a trap before it: only reading tells what happens
  } end;
  Input at;
  // The characters of text put in front of the input (not the document's
  // own) that the search passed over.
  std::uint64_t insertedPassed = 0;
};

class TextIndex {
 public:
  /// Where the next `c` of `from` stands, as reading `from` one character
  /// after another would meet it (with the position it would have there).
  CharSearch search(const Input& from, char32_t c);
  /// Where the next `needle` (not empty) of `from` begins, as trying it after
  /// each character read from `from` would meet it: Trapped also where trying
  /// it would read past a trap. The last searches are remembered: each of
  /// many readers left open (a verbatim environment that a macro opens) would
  /// otherwise look through the rest of the input again.
  CharSearch search(const Input& from, TextView needle);
  /// The offset of the first `c` in the text of `segment` from `from` on, or
  /// the text's length.
  std::size_t find(const Segment* segment, std::size_t from, char32_t c);
  /// `p` moved over the characters [from, to) of `segment`, as Input::advance moves it.
  Point advance(const Segment* segment, std::size_t from, std::size_t to, Point p);
  /// Forgets the offsets of segments in memory handed out after `mark`, which
  /// is given back. Only to save memory: they are kept by the segments' ids,
  /// which no later text has. `storedBefore`: needleSearchesStored() when the
  /// mark was taken (a search of a segment made after it is stored after it).
  void forget(const Arena& arena, const Arena::Mark& mark, std::uint64_t storedBefore = 0);
  /// How many needle searches were stored so far.
  std::uint64_t needleSearchesStored() const { return needleStores_; }
  /// The number of texts indexed.
  std::size_t indexed() const { return places_.size(); }
  /// The number of searches for a needle remembered, for the tests.
  std::size_t needlesRemembered() const;

 private:
  // Searches and moves over at most this many characters read them directly:
  // most closers stand near their opener, and short texts are never indexed.
  static constexpr std::size_t kDirect = 256;
  struct Key {
    std::uint64_t segment;  // the segment's id
    char32_t c;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  // The offsets of one character in one text, ascending. For tabs, also the
  // column each tab moves to, less that of the first tab, as if every tab
  // were on one line: between two tabs of one line the columns differ by as
  // much whatever the column before the first.
  struct Places {
    std::vector<std::uint32_t> offsets;
    std::vector<std::uint32_t> tabColumns;
    const Segment* segment = nullptr;  // where the segment lies, for `forget`
  };
  const Places& placesOf(const Segment* segment, char32_t c);
  std::unordered_map<Key, Places, KeyHash> places_;

  // What a search for a needle from `from` in `segment` met (the needle at
  // `found` of `foundSegment`, the end, or a trap): every search from further
  // on in that segment, up to `found` where the needle was found there,
  // meets the same. Longer needles are not remembered. A search is found
  // again by the segment's id; `foundSegment` is that segment or one below
  // it, which lives at least as long.
  static constexpr std::size_t kLongestNeedle = 24;
  struct NeedleSearch {
    std::uint64_t id = 0;  // the segment's id; 0 for none
    const Segment* segment = nullptr;
    std::uint32_t from = 0;
    CharSearch::End end = CharSearch::End::Absent;
    const Segment* foundSegment = nullptr;
    std::uint32_t found = 0;
    std::uint64_t lastUse = 0;
    std::uint32_t size = 0;
    char32_t needle[kLongestNeedle];
    /// Whether its needle is `other`.
    bool holds(TextView other) const { return size == other.size() && std::equal(other.begin(), other.end(), needle); }
  };
  // The search remembered that answers a search from `from` in `segment`, or nullptr.
  const NeedleSearch* remembered(const Segment* segment, std::uint32_t from, TextView needle);
  void remember(const Segment* segment, std::uint32_t from, TextView needle, CharSearch::End end,
                const Segment* foundSegment, std::uint32_t found);
  // The input at `offset` of `segment`, which reading `from` reaches; its
  // position from the characters passed (`direct`) or from the indexes.
  Input reach(const Input& from, const Segment* segment, std::uint32_t offset, bool direct);
  static constexpr std::size_t kNeedleSearches = 8;
  std::array<NeedleSearch, kNeedleSearches> needleSearches_{};
  std::uint64_t needleUses_ = 0;
  std::uint64_t needleStores_ = 0;
  // The long texts a search under way passed, with where it began in them.
  std::vector<std::pair<const Segment*, std::uint32_t>> pendingSearches_;
};

/// Appends the characters from `from` up to `to`, an input that reading
/// `from` reaches, to `out`.
void appendTextBetween(const Input& from, const Input& to, std::u32string& out);

}  // namespace morvane
