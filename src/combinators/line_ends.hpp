// The first line end in a text, four characters at a time: comment lines
// are long, and the readers that pass a comment look for its end.
#pragma once

#include <bit>
#include <cstddef>

#include "model/text.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace morvane {

/// The place of the first line end in `text` from `from` up to `look`, or
/// with `Tabs` of the first line end or tab, or `look`: four characters at a
/// time.
template <bool Tabs>
std::size_t lineEndOrTabWithin(TextView text, std::size_t from, std::size_t look) {
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i lineFeed = _mm_set1_epi32(U'\n');
  const __m128i carriageReturn = _mm_set1_epi32(U'\r');
  [[maybe_unused]] const __m128i tab = _mm_set1_epi32(U'\t');
  for (; i + 4 <= look; i += 4) {
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    __m128i ends = _mm_or_si128(_mm_cmpeq_epi32(c, lineFeed), _mm_cmpeq_epi32(c, carriageReturn));
    if constexpr (Tabs) ends = _mm_or_si128(ends, _mm_cmpeq_epi32(c, tab));
    if (const auto found = static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(ends))); found != 0)
      return i + static_cast<std::size_t>(std::countr_zero(found));
  }
#endif
  while (i < look && text[i] != U'\n' && text[i] != U'\r' && !(Tabs && text[i] == U'\t')) ++i;
  return i;
}

/// The place of the first line end ("\n" or "\r") in `text` from `from` up
/// to `look` (at most its size), or `look`.
inline std::size_t lineEndWithin(TextView text, std::size_t from, std::size_t look) {
  return lineEndOrTabWithin<false>(text, from, look);
}

}  // namespace morvane
