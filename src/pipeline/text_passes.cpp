#include "pipeline/text_passes.hpp"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace morvane::pipeline {
namespace {

// Both passes write through a pointer into a buffer of the input's size: they
// run over every character of the document and of the output.
std::u32string replaceLineEndsAndBlanks(TextView text, bool keepTildeAfterBackslash) {
  std::u32string out(text.size(), U'\0');
  char32_t* w = out.data();
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char32_t c = text[i];
    switch (c) {
      case U'~':
        *w++ = keepTildeAfterBackslash && i > 0 && text[i - 1] == U'\\' ? U'~' : U' ';
        break;
      case U'\t':
        *w++ = U' ';
        break;
      case U'\n':
      case U'\r': {
        // A pair of different line-end characters is one line end, taken from the left.
        const char32_t partner = c == U'\n' ? U'\r' : U'\n';
        if (i + 1 < n && text[i + 1] == partner) ++i;
        *w++ = U'\n';
        break;
      }
      default:
        *w++ = c;
    }
  }
  out.resize(static_cast<std::size_t>(w - out.data()));
  return out;
}

std::u32string shrinkBlankRuns(TextView text, bool keepEveryLineFeed) {
  std::u32string out(text.size(), U'\0');
  char32_t* w = out.data();
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const char32_t c = text[i];
    if (c != U' ' && c != U'\n') {
      *w++ = c;
      ++i;
      continue;
    }
    std::size_t lineFeeds = 0;
    for (; i < n && (text[i] == U' ' || text[i] == U'\n'); ++i) lineFeeds += text[i] == U'\n';
    if (lineFeeds == 0) {
      *w++ = U' ';
    } else {
      for (std::size_t k = keepEveryLineFeed ? lineFeeds : 1; k > 0; --k) *w++ = U'\n';
    }
  }
  out.resize(static_cast<std::size_t>(w - out.data()));
  return out;
}

// Whether the 8 characters at `p` come out of both steps as they are, when
// the character before them is no blank: none of them is a tab, a carriage
// return or a tilde, no two spaces or line feeds are neighbours, and the
// last is neither (a run of blanks could go on after it). Most blocks of a
// text are such: words with one space or one line end between them.
#if defined(__SSE2__)
inline bool unchangedBlock(const char32_t* p) {
  const __m128i space = _mm_set1_epi32(U' ');
  const __m128i lineFeed = _mm_set1_epi32(U'\n');
  const __m128i tab = _mm_set1_epi32(U'\t');
  const __m128i carriageReturn = _mm_set1_epi32(U'\r');
  const __m128i tilde = _mm_set1_epi32(U'~');
  const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4));
  const auto blanks = [&](__m128i v) {
    return _mm_movemask_ps(_mm_castsi128_ps(_mm_or_si128(_mm_cmpeq_epi32(v, space), _mm_cmpeq_epi32(v, lineFeed))));
  };
  const auto others = [&](__m128i v) {
    return _mm_movemask_ps(_mm_castsi128_ps(_mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi32(v, tab), _mm_cmpeq_epi32(v, carriageReturn)), _mm_cmpeq_epi32(v, tilde))));
  };
  const unsigned blank = static_cast<unsigned>(blanks(low) | (blanks(high) << 4));
  return (others(low) | others(high)) == 0 && (blank & (blank >> 1)) == 0 && (blank & 0x80u) == 0;
}
#endif

// replaceT and a shrinking pass (removeDSpaces2, or removeDSpaces when
// `keepEveryLineFeed` is false) in one walk. Neither step ever writes more
// than it has read, so the walk writes over the text it reads.
void replaceAndShrinkInPlace(std::u32string& text, bool keepTildeAfterBackslash, bool keepEveryLineFeed) {
  char32_t* w = text.data();
  const char32_t* r = text.data();
  const char32_t* const end = r + text.size();
  bool afterBackslash = false;  // the character read last is a backslash
  // Here the character before `r`, if any, is no blank.
  while (r < end) {
#if defined(__SSE2__)
    if (end - r >= 8) {
      if (unchangedBlock(r)) {
        if (w != r) std::memmove(w, r, 8 * sizeof(char32_t));
        w += 8;
        r += 8;
        afterBackslash = r[-1] == U'\\';
        continue;
      }
    }
#endif
    // The characters up to the next block the general way: each one, or a
    // whole run of blanks.
    const char32_t* const stop = end - r >= 8 ? r + 8 : end;
    while (r < stop) {
      const char32_t c = *r;
      const bool blank = c == U' ' || c == U'\n' || c == U'\t' || c == U'\r' ||
                         (c == U'~' && !(keepTildeAfterBackslash && afterBackslash));
      if (!blank) {
        *w++ = c;
        ++r;
        afterBackslash = c == U'\\';
        continue;
      }
      // A run of blanks: tildes and tabs are spaces, and a pair of different
      // line-end characters is one line end, taken from the left.
      std::size_t lineFeeds = 0;
      while (r < end) {
        const char32_t b = *r;
        if (b == U' ' || b == U'\t' || (b == U'~' && !(keepTildeAfterBackslash && afterBackslash))) {
          ++r;
        } else if (b == U'\n' || b == U'\r') {
          const char32_t partner = b == U'\n' ? U'\r' : U'\n';
          r += r + 1 < end && r[1] == partner ? 2 : 1;
          ++lineFeeds;
        } else {
          break;
        }
        afterBackslash = false;
      }
      if (lineFeeds == 0) {
        *w++ = U' ';
      } else {
        for (std::size_t k = keepEveryLineFeed ? lineFeeds : 1; k > 0; --k) *w++ = U'\n';
      }
    }
  }
  text.resize(static_cast<std::size_t>(w - text.data()));
}

}  // namespace

std::u32string normaliseForParsing(TextView text) {
  std::u32string out(text);
  normaliseForParsingInPlace(out);
  return out;
}
std::u32string tidyOutput(TextView text) {
  std::u32string out(text);
  tidyOutputInPlace(out);
  return out;
}
void normaliseForParsingInPlace(std::u32string& text) { replaceAndShrinkInPlace(text, true, true); }
void tidyOutputInPlace(std::u32string& text) { replaceAndShrinkInPlace(text, false, false); }

std::u32string replaceT(TextView text) { return replaceLineEndsAndBlanks(text, false); }
std::u32string replaceTBeforeParsing(TextView text) { return replaceLineEndsAndBlanks(text, true); }
std::u32string removeDSpaces2(TextView text) { return shrinkBlankRuns(text, true); }
std::u32string removeDSpaces(TextView text) { return shrinkBlankRuns(text, false); }

}  // namespace morvane::pipeline
