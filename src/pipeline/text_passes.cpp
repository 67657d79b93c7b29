#include "pipeline/text_passes.hpp"

#include <algorithm>
#include <cstring>
#include <memory>

#include "model/chars.hpp"
#include "model/letter_symbols.hpp"
#include "pipeline/compact_text.hpp"
#include "pipeline/latin1_output.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace morvane::pipeline {
namespace {

// A blank to the two steps when the character before it is no backslash:
// the tilde after a backslash is the accent command and no blank before parsing.
inline bool blankCharacter(char32_t c) { return c == U' ' || c == U'\n' || c == U'\t' || c == U'\r' || c == U'~'; }

// Before parsing, a tie in the blanks between a letter symbol ("\ss", "\o",
// ...) and the letter or comment after them stays a tie: the other blanks
// there do not end the symbol's word, a tie keeps its space ("Stra\ss~e").
// The run of blanks is [runStart, runEnd) in the text [begin, end), and holds
// at most one line end.
template <class Char>
bool tiesStay(const Char* begin, const Char* runStart, const Char* runEnd, const Char* end) {
  if (runEnd == end || (*runEnd != U'%' && !isLatin1Letter(*runEnd))) return false;
  // The run follows the name of a control word: a backslash that no other one
  // escapes, then one or two name characters.
  const Char* name = runStart;
  while (name > begin && runStart - name <= 2 && isNameChar(name[-1])) --name;
  const std::ptrdiff_t length = runStart - name;
  if (length == 0 || length > 2 || name == begin || name[-1] != U'\\') return false;
  std::size_t backslashes = 0;
  for (const Char* b = name; b > begin && b[-1] == U'\\'; --b) ++backslashes;
  if (backslashes % 2 == 0) return false;
  const char32_t letters[2] = {name[0], length == 2 ? static_cast<char32_t>(name[1]) : U'\0'};
  return isLetterSymbolName(TextView(letters, static_cast<std::size_t>(length)));
}

/// Where the run of blanks that holds `i` ends, and whether its ties stay.
struct TieRun {
  std::size_t end = 0;
  bool tiesStay = false;
};
TieRun tieRunAt(TextView text, std::size_t i) {
  // The run starts after a character that is no blank (the accent "\~" is none).
  std::size_t start = i;
  const auto accent = [&](std::size_t k) { return text[k] == U'~' && k > 0 && text[k - 1] == U'\\'; };
  while (start > 0 && blankCharacter(text[start - 1]) && !accent(start - 1)) --start;
  std::size_t end = start;
  std::size_t lineEnds = 0;
  while (end < text.size() && blankCharacter(text[end])) {
    const char32_t c = text[end++];
    if (c == U'\n' || c == U'\r') {
      ++lineEnds;
      if (end < text.size() && text[end] == (c == U'\n' ? U'\r' : U'\n')) ++end;
    }
  }
  const char32_t* data = text.data();
  return {end, lineEnds <= 1 && tiesStay(data, data + start, data + end, data + text.size())};
}

// Both passes write through a pointer into a buffer of the input's size: they
// run over every character of the document and of the output.
std::u32string replaceLineEndsAndBlanks(TextView text, bool beforeParsing) {
  std::u32string out(text.size(), U'\0');
  char32_t* w = out.data();
  const std::size_t n = text.size();
  TieRun tieRun;  // the run of blanks of the last tie met
  for (std::size_t i = 0; i < n; ++i) {
    const char32_t c = text[i];
    switch (c) {
      case U'~':
        if (beforeParsing && i > 0 && text[i - 1] == U'\\') {
          *w++ = U'~';
          break;
        }
        if (beforeParsing && i >= tieRun.end) tieRun = tieRunAt(text, i);
        *w++ = beforeParsing && tieRun.tiesStay ? U'~' : U' ';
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

// The blanks [r, end) of a run whose ties stay, as the two steps write them:
// each tie, and each stretch of other blanks between them as a space or its
// line feeds.
template <class Char, class Sink>
void putBlanksAroundTies(const Char* r, const Char* const end, Sink& sink) {
  while (r < end) {
    if (*r == U'~') {
      sink.put(U'~');
      ++r;
      continue;
    }
    std::size_t lineFeeds = 0;
    while (r < end && *r != U'~') {
      const char32_t b = *r;
      if (b == U'\n' || b == U'\r') {
        const char32_t partner = b == U'\n' ? U'\r' : U'\n';
        r += r + 1 < end && r[1] == partner ? 2 : 1;
        ++lineFeeds;
      } else {
        ++r;
      }
    }
    if (lineFeeds == 0)
      sink.put(U' ');
    else
      sink.lineFeeds(lineFeeds);
  }
}

#if defined(__SSE2__)
// Sixteen characters of the text and their low bytes. A character above U+00FF
// is a byte of 0xFF or 0 here (saturation), which is no blank.
struct Block {
  __m128i bytes;
  __m128i wide[4];  // the characters themselves, when they are 32 bits wide
};

inline Block loadBlock(const unsigned char* p) {
  Block b;
  b.bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  return b;
}

inline Block loadBlock(const char32_t* p) {
  Block b;
  for (int k = 0; k < 4; ++k) b.wide[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4 * k));
  b.bytes = _mm_packus_epi16(_mm_packs_epi32(b.wide[0], b.wide[1]), _mm_packs_epi32(b.wide[2], b.wide[3]));
  return b;
}

inline __m128i equal(__m128i bytes, char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); }
inline unsigned byteMask(__m128i bytes, char c) { return static_cast<unsigned>(_mm_movemask_epi8(equal(bytes, c))); }
inline unsigned mask(__m128i v) { return static_cast<unsigned>(_mm_movemask_epi8(v)); }
#endif

// Writes characters of 32 bits through a pointer into a buffer as long as the
// text read: neither step ever writes more than it has read.
class WideSink {
 public:
  explicit WideSink(char32_t* out) : w_(out) {}
  void put(char32_t c) { *w_++ = c; }
  void lineFeeds(std::size_t k) {
    for (; k > 0; --k) *w_++ = U'\n';
  }
#if defined(__SSE2__)
  // The first `n` characters of a block read from bytes; all sixteen are
  // stored, the text read being at least sixteen longer than the text written.
  void block(const Block& b, const unsigned char*, unsigned n) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = _mm_unpacklo_epi8(b.bytes, zero);
    const __m128i high = _mm_unpackhi_epi8(b.bytes, zero);
    auto* out = reinterpret_cast<__m128i*>(w_);
    _mm_storeu_si128(out, _mm_unpacklo_epi16(low, zero));
    _mm_storeu_si128(out + 1, _mm_unpackhi_epi16(low, zero));
    _mm_storeu_si128(out + 2, _mm_unpacklo_epi16(high, zero));
    _mm_storeu_si128(out + 3, _mm_unpackhi_epi16(high, zero));
    w_ += n;
  }
  void block(const Block& b, const char32_t*, unsigned n) {
    auto* out = reinterpret_cast<__m128i*>(w_);
    for (int k = 0; k < 4; ++k) _mm_storeu_si128(out + k, b.wide[k]);
    w_ += n;
  }
#endif
  char32_t* end() const { return w_; }

 private:
  char32_t* w_;
};

// Writes ISO 8859-1 bytes (`latin1Written` for a character beyond it) to a
// buffer it enlarges as transliterations need: there is always room for one
// byte per character still to read, sixteen more and the trailer.
class Latin1Sink {
 public:
  Latin1Sink(std::size_t length, std::string_view trailer, std::unique_ptr<char32_t[]> room, std::size_t roomSize)
      : capacity_(length + kSlack + trailer.size()), trailer_(trailer) {
    if (room && roomSize >= capacity_) {
      // A buffer of the caller's, whose pages are already in use: larger
      // than needed, it leaves room for transliterations to spare.
      out_.storage = std::move(room);
      spare_ = roomSize - capacity_;
      capacity_ = roomSize;
    } else {
      out_.storage = Bytes::room(capacity_);
    }
    w_ = out_.data();
  }
  void put(char32_t c) {
    if (c <= 0xFF) {
      *w_++ = static_cast<char>(c);
      return;
    }
    const std::string_view bytes = latin1Written(c);
    if (bytes.size() > spare_ + 1) enlarge(bytes.size() - 1);
    spare_ -= bytes.size() - 1;
    for (const char b : bytes) *w_++ = b;
  }
  void lineFeeds(std::size_t k) {
    for (; k > 0; --k) *w_++ = '\n';
  }
#if defined(__SSE2__)
  // The first `n` of sixteen bytes.
  void block(const Block& b, const unsigned char*, unsigned n) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(w_), b.bytes);
    w_ += n;
  }
#endif
  Bytes finish() {
    for (const char b : trailer_) *w_++ = b;
    out_.size = static_cast<std::size_t>(w_ - out_.data());
    return std::move(out_);
  }

 private:
  static constexpr std::size_t kSlack = 16;
  void enlarge(std::size_t atLeast) {
    const std::size_t written = static_cast<std::size_t>(w_ - out_.data());
    const std::size_t more = std::max(atLeast, capacity_ / 2);
    std::unique_ptr<char32_t[]> larger = Bytes::room(capacity_ + more);
    std::memcpy(larger.get(), out_.data(), written);
    out_.storage = std::move(larger);
    capacity_ += more;
    spare_ += more;
    w_ = out_.data() + written;
  }
  Bytes out_;
  std::size_t capacity_;
  std::size_t spare_ = 0;
  std::string_view trailer_;
  char* w_ = nullptr;
};

#if defined(__SSE2__)
// The blocks of sixteen characters from `r` on: what comes out as it is, up
// to the first character that does not (see replaceAndShrink), and the runs
// of blanks that end in their block. The place where that reading stops:
// where fewer than sixteen characters are left at the latest.
template <class Char, class Sink>
[[gnu::always_inline]] inline const Char* wholeBlocks(const Char* r, const Char* const begin, const Char* const end,
                                                      Sink& sink, bool beforeParsing, bool keepEveryLineFeed) {
  while (end - r >= 16) {
    const Block b = loadBlock(r);
    const __m128i returnsAndTildesV = _mm_or_si128(equal(b.bytes, '\r'), equal(b.bytes, '~'));
    const __m128i othersV = _mm_or_si128(equal(b.bytes, '\t'), returnsAndTildesV);
    const unsigned blanks = mask(_mm_or_si128(othersV, _mm_or_si128(equal(b.bytes, ' '), equal(b.bytes, '\n'))));
    const unsigned stops = mask(othersV) | (blanks & (blanks >> 1));
    if (stops == 0) {
      // A blank last is left to the next block, which sees what follows it.
      const unsigned whole = 16 - (blanks >> 15);
      sink.block(b, r, whole);
      r += whole;
      continue;
    }
    const auto n = static_cast<unsigned>(__builtin_ctz(stops));
    if (n > 0) sink.block(b, r, n);
    r += n;
    const unsigned first = 1u << n;
    if ((byteMask(b.bytes, '~') & first) != 0 && beforeParsing && r > begin && r[-1] == U'\\') {
      // The tilde of the accent command.
      sink.put(*r);
      ++r;
      continue;
    }
    // A run of blanks that ends in the block and holds no carriage return
    // and no tilde is a space, or its line feeds.
    const unsigned ending = ~blanks & 0xFFFFu & (~0u << n);
    if (ending == 0) break;
    const auto m = static_cast<unsigned>(__builtin_ctz(ending));
    const unsigned run = (1u << m) - first;
    // Those are left to the reading of whole runs (before parsing, a tie may stay a tie).
    if ((run & mask(returnsAndTildesV)) != 0) break;
    const unsigned lineFeeds = byteMask(b.bytes, '\n');
    if ((run & lineFeeds) == 0) {
      sink.put(U' ');
    } else if (!keepEveryLineFeed) {
      sink.put(U'\n');
    } else {
      for (unsigned each = run & lineFeeds; each != 0; each &= each - 1) sink.put(U'\n');
    }
    r += m - n;
  }
  return r;
}
#endif

// One character at `r` (not at `end`), or the whole run of blanks there; the
// place after it.
template <class Char, class Sink>
[[gnu::always_inline]] inline const Char* characterOrBlanks(const Char* r, const Char* const begin,
                                                            const Char* const end, Sink& sink, bool beforeParsing,
                                                            bool keepEveryLineFeed) {
  const char32_t c = *r;
  const bool afterBackslash = beforeParsing && r > begin && r[-1] == U'\\';
  if (!blankCharacter(c) || (c == U'~' && afterBackslash)) {
    sink.put(c);
    return r + 1;
  }
  // A run of blanks: tildes and tabs are spaces, and a pair of different
  // line-end characters is one line end, taken from the left. A tilde in
  // the run follows a blank, never a backslash.
  const Char* const runStart = r;
  std::size_t lineFeeds = 0;
  bool tie = false;
  while (r < end) {
    const char32_t b = *r;
    if (b == U' ' || b == U'\t') {
      ++r;
    } else if (b == U'~') {
      tie = true;
      ++r;
    } else if (b == U'\n' || b == U'\r') {
      const char32_t partner = b == U'\n' ? U'\r' : U'\n';
      r += r + 1 < end && r[1] == partner ? 2 : 1;
      ++lineFeeds;
    } else {
      break;
    }
  }
  if (tie && beforeParsing && lineFeeds <= 1 && tiesStay(begin, runStart, r, end)) {
    putBlanksAroundTies(runStart, r, sink);
  } else if (lineFeeds == 0) {
    sink.put(U' ');
  } else {
    sink.lineFeeds(keepEveryLineFeed ? lineFeeds : 1);
  }
  return r;
}

// replaceT and a shrinking pass (removeDSpaces2, or removeDSpaces when
// `keepEveryLineFeed` is false) in one walk over [r, end), written to `sink`.
// Most of a text comes out as it is: words with one space or one line end
// between them. Blocks of sixteen characters are searched for the first one
// that does not, which is a tab, a carriage return, a tilde, or a space or
// line feed before another blank; what lies before it is written as it is.
template <class Char, class Sink>
void replaceAndShrink(const Char* r, const Char* const end, Sink& sink, bool beforeParsing, bool keepEveryLineFeed) {
  const Char* const begin = r;
  // Here the character before `r`, if any, is no blank.
  while (r < end) {
#if defined(__SSE2__)
    r = wholeBlocks(r, begin, end, sink, beforeParsing, keepEveryLineFeed);
    if (r == end) break;
#endif
    r = characterOrBlanks(r, begin, end, sink, beforeParsing, keepEveryLineFeed);
  }
}

template <class Char>
std::u32string replaceAndShrinkCopy(const Char* text, std::size_t size, bool beforeParsing, bool keepEveryLineFeed) {
  std::u32string out(size, U'\0');
  WideSink sink(out.data());
  replaceAndShrink(text, text + size, sink, beforeParsing, keepEveryLineFeed);
  out.resize(static_cast<std::size_t>(sink.end() - out.data()));
  return out;
}

}  // namespace

std::u32string normaliseForParsing(TextView text) { return replaceAndShrinkCopy(text.data(), text.size(), true, true); }

std::size_t normaliseLatin1ForParsing(std::string_view bytes, char32_t* out) {
  const auto* r = reinterpret_cast<const unsigned char*>(bytes.data());
  WideSink sink(out);
  replaceAndShrink(r, r + bytes.size(), sink, true, true);
  return static_cast<std::size_t>(sink.end() - out);
}

// The characters beyond ISO 8859-1 are no blanks: the runs of blanks lie
// between them, and the bytes from one to the next are tidied on their own.
template <class Sink>
void tidyCompact(const CompactText& text, std::size_t from, Sink& sink) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.bytes().data());
  std::size_t at = from;
  for (const CompactText::Beyond& beyond : text.beyond()) {
    if (beyond.at < from) continue;
    replaceAndShrink(bytes + at, bytes + beyond.at, sink, false, false);
    sink.put(beyond.c);
    at = beyond.at + 1;
  }
  replaceAndShrink(bytes + at, bytes + text.size(), sink, false, false);
}

std::u32string tidyOutput(const CompactText& text, std::size_t from) {
  std::u32string out(text.size() - from, U'\0');
  WideSink sink(out.data());
  tidyCompact(text, from, sink);
  out.resize(static_cast<std::size_t>(sink.end() - out.data()));
  return out;
}

Bytes tidyOutputAsLatin1(const CompactText& text, std::size_t from, std::string_view trailer,
                         std::unique_ptr<char32_t[]> room, std::size_t roomSize) {
  Latin1Sink sink(text.size() - from, trailer, std::move(room), roomSize);
  tidyCompact(text, from, sink);
  return sink.finish();
}

std::u32string replaceT(TextView text) { return replaceLineEndsAndBlanks(text, false); }
std::u32string replaceTBeforeParsing(TextView text) { return replaceLineEndsAndBlanks(text, true); }
std::u32string removeDSpaces2(TextView text) { return shrinkBlankRuns(text, true); }
std::u32string removeDSpaces(TextView text) { return shrinkBlankRuns(text, false); }

}  // namespace morvane::pipeline
