/*
 * Range tests share one binary search and lower-casing has its own; both need their tables sorted
 * ascending.
 */
#include "model/chars.hpp"

#include <algorithm>
#include <iterator>

namespace morvane {
namespace {
#include "model/unicode_tables.inc"

template <std::size_t N>
bool inRanges(const CodeRange (&ranges)[N], char32_t c) {
  auto it = std::upper_bound(std::begin(ranges), std::end(ranges), c,
                             [](char32_t v, const CodeRange& r) { return v < r.first; });
  // Only the range before the found one can hold c; when c precedes every range, there is none to
  // step back to.
  return it != std::begin(ranges) && c <= std::prev(it)->last;
}
}  // namespace

bool isLetterBeyondLatin1(char32_t c) { return inRanges(kLetterRanges, c); }
bool isUpperBeyondLatin1(char32_t c) { return inRanges(kUpperRanges, c); }

char32_t toLowerBeyondLatin1(char32_t c) {
  auto it = std::lower_bound(std::begin(kLowerMapping), std::end(kLowerMapping), c,
                             [](const CodePair& p, char32_t v) { return p.from < v; });
  // The search can stop at a larger key, so a character without a mapping comes back unchanged.
  return (it != std::end(kLowerMapping) && it->from == c) ? it->to : c;
}

}  // namespace morvane
