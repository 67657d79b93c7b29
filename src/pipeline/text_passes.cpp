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

// The run shrinking of removeDSpaces and removeDSpaces2, fed one character at a time.
class BlankRunShrinker {
 public:
  BlankRunShrinker(char32_t* out, bool keepEveryLineFeed) : w_(out), keepEveryLineFeed_(keepEveryLineFeed) {}
  void push(char32_t c) {
    if (c == U' ') {
      inRun_ = true;
    } else if (c == U'\n') {
      inRun_ = true;
      ++lineFeeds_;
    } else {
      flush();
      *w_++ = c;
    }
  }
  /// Characters that are neither ' ' nor '\n', all at once; they may lie at
  /// or after the place written next.
  void pushRun(const char32_t* run, std::size_t length) {
    flush();
    if (w_ == run) {
      w_ += length;
    } else if (length <= 8) {
      // Most runs are words: a call to memmove would cost more than the copy.
      for (std::size_t k = 0; k < length; ++k) *w_++ = run[k];
    } else {
      std::memmove(w_, run, length * sizeof(char32_t));
      w_ += length;
    }
  }
  /// Ends the text; returns the end of what was written.
  char32_t* finish() {
    flush();
    return w_;
  }

 private:
  void flush() {
    if (!inRun_) return;
    if (lineFeeds_ == 0) {
      *w_++ = U' ';
    } else {
      for (std::size_t k = keepEveryLineFeed_ ? lineFeeds_ : 1; k > 0; --k) *w_++ = U'\n';
    }
    inRun_ = false;
    lineFeeds_ = 0;
  }

  char32_t* w_;
  bool keepEveryLineFeed_;
  bool inRun_ = false;
  std::size_t lineFeeds_ = 0;
};

// Where the run of characters from `i` on that both steps leave as they are
// (neither blanks and control characters, up to the space, nor "~") ends.
std::size_t ordinaryRunEnd(const char32_t* data, std::size_t i, std::size_t n) {
#if defined(__SSE2__)
  // Four characters at a time. The compare is signed: a character past
  // U+7FFFFFFF would end the run early, which only splits it in two.
  const __m128i firstOrdinary = _mm_set1_epi32(0x21);
  const __m128i tilde = _mm_set1_epi32(0x7E);
  for (; i + 4 <= n; i += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    const __m128i special = _mm_or_si128(_mm_cmplt_epi32(v, firstOrdinary), _mm_cmpeq_epi32(v, tilde));
    const int mask = _mm_movemask_ps(_mm_castsi128_ps(special));
    if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
  }
#endif
  while (i < n && data[i] > U' ' && data[i] != U'~') ++i;
  return i;
}

// replaceT and a shrinking pass in one walk: replaceT's characters go straight
// into the shrinker. Neither step ever writes more than it has read, so the
// walk can write over the text it reads.
void replaceAndShrinkInPlace(std::u32string& text, bool keepTildeAfterBackslash, bool keepEveryLineFeed) {
  BlankRunShrinker shrink(text.data(), keepEveryLineFeed);
  const std::size_t n = text.size();
  // Characters are read before anything is written at their place.
  bool afterBackslash = false;  // the character just read before this one is a backslash
  const char32_t* data = text.data();
  for (std::size_t i = 0; i < n; ++i) {
    const char32_t c = data[i];
    if (c > U' ' && c != U'~') {
      // A run of characters that both steps leave as they are (most of a text).
      const std::size_t end = ordinaryRunEnd(data, i + 1, n);
      shrink.pushRun(data + i, end - i);
      afterBackslash = data[end - 1] == U'\\';
      i = end - 1;
      continue;
    }
    switch (c) {
      case U'~':
        shrink.push(keepTildeAfterBackslash && afterBackslash ? U'~' : U' ');
        break;
      case U'\t':
        shrink.push(U' ');
        break;
      case U'\n':
      case U'\r': {
        const char32_t partner = c == U'\n' ? U'\r' : U'\n';
        if (i + 1 < n && text[i + 1] == partner) ++i;
        shrink.push(U'\n');
        break;
      }
      default:
        shrink.push(c);
    }
    afterBackslash = c == U'\\';
  }
  text.resize(static_cast<std::size_t>(shrink.finish() - text.data()));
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
