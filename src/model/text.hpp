// Text: the one text type of the system, a sequence of Unicode characters.
// A Text is a pointer to an immutable block (length, then the characters) that
// lives in a conversion's arena or in static storage; copying one is free. The
// empty text and every one-character text of ISO 8859-1 are static blocks, so
// the texts of single letters and blanks cost no allocation.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "model/arena.hpp"

namespace morvane {

using TextView = std::u32string_view;

/// Header of a text block; the characters follow it directly.
struct TextBlock {
  std::uint32_t length;
};

/// A text block of one character, laid out as TextBlock followed by the character.
struct SingleTextBlock {
  TextBlock header;
  char32_t c;
};

inline constexpr TextBlock kEmptyTextBlock{0};

struct Latin1TextBlocks {
  SingleTextBlock blocks[256];
  constexpr Latin1TextBlocks() : blocks{} {
    for (char32_t c = 0; c < 256; ++c) blocks[c] = SingleTextBlock{{1}, c};
  }
};
/// The 256 one-character texts of ISO 8859-1.
inline constexpr Latin1TextBlocks kLatin1TextBlocks{};

class Text {
 public:
  /// The empty text.
  constexpr Text() : block_(&kEmptyTextBlock) {}

  /// A copy of `chars` (static for the empty text and single Latin-1 characters).
  static Text copy(TextView chars, Arena& arena);
  /// The texts `parts` one after another, copied once (as copy would copy
  /// the whole).
  static Text joined(std::initializer_list<TextView> parts, Arena& arena);
  /// The text of ISO 8859-1 bytes, widened straight into the arena (as copy(fromLatin1(bytes))).
  static Text copyLatin1(std::string_view bytes, Arena& arena);
  /// The one-character text c.
  static Text single(char32_t c, Arena& arena) {
    return c < 256 ? Text(&kLatin1TextBlocks.blocks[c].header) : copy(TextView(&c, 1), arena);
  }
  /// A text over a block in static storage (see FixedText).
  static constexpr Text fromBlock(const TextBlock* block) { return Text(block); }

  TextView view() const { return TextView(data(), block_->length); }
  operator TextView() const { return view(); }  // NOLINT: a Text is a view of its characters
  std::size_t size() const { return block_->length; }
  bool empty() const { return block_->length == 0; }
  char32_t operator[](std::size_t i) const { return data()[i]; }
  const char32_t* data() const {
    return reinterpret_cast<const char32_t*>(reinterpret_cast<const char*>(block_) + sizeof(TextBlock));
  }
  bool operator==(const Text& other) const { return view() == other.view(); }
  bool operator==(TextView other) const { return view() == other; }
  /// The same block (not only the same characters).
  bool sameBlock(const Text& other) const { return block_ == other.block_; }

 private:
  constexpr explicit Text(const TextBlock* block) : block_(block) {}

  const TextBlock* block_;
};

/// A text constant in static storage: `static constexpr FixedText kPar{U"\\par"};` then `kPar.text()`.
template <std::size_t N>
struct FixedText {
  TextBlock header{static_cast<std::uint32_t>(N - 1)};
  char32_t chars[N - 1]{};
  constexpr FixedText(const char32_t (&s)[N]) {  // NOLINT: built from a literal
    for (std::size_t i = 0; i + 1 < N; ++i) chars[i] = s[i];
  }
  Text text() const { return Text::fromBlock(&header); }
  constexpr TextView view() const { return TextView(chars, N - 1); }
};

/// The characters of an ASCII text.
inline std::u32string asciiText(std::string_view ascii) {
  std::u32string out;
  out.reserve(ascii.size());
  for (unsigned char c : ascii) out.push_back(c);
  return out;
}

/// A text as ISO 8859-1 bytes, "?" standing for characters above U+00FF.
std::string latin1(TextView text);

/// Whether two texts hold the same characters: the lengths first, then the
/// characters as bytes in one comparison, for the name lookups made for
/// every command.
inline bool sameText(TextView a, TextView b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(char32_t)) == 0);
}
/// sameText for short texts such as command names, without a call to
/// compare bytes (which costs more than the comparison): in blocks of four
/// characters, else two, the last block overlapping the one before it.
inline bool sameShortText(TextView a, TextView b) {
  const std::size_t n = a.size();
  if (n != b.size()) return false;
  const char32_t* x = a.data();
  const char32_t* y = b.data();
#if defined(__SSE2__)
  if (n >= 4) {
    const auto differ = [&](std::size_t i) {
      const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(x + i));
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y + i));
      return _mm_movemask_epi8(_mm_cmpeq_epi32(u, v)) != 0xFFFF;
    };
    for (std::size_t i = 0; i + 4 < n; i += 4)
      if (differ(i)) return false;
    return !differ(n - 4);
  }
#endif
  if (n < 2) return n == 0 || x[0] == y[0];
  const auto pair = [](const char32_t* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
  };
  for (std::size_t i = 0; i + 2 < n; i += 2)
    if (pair(x + i) != pair(y + i)) return false;
  return pair(x + n - 2) == pair(y + n - 2);
}
#if defined(__SSE2__)
/// The low bytes of the sixteen characters at `p`; a character above U+00FF
/// gives 0xFF (saturation).
inline __m128i lowBytesOf16(const char32_t* p) {
  const auto* v = reinterpret_cast<const __m128i*>(p);
  return _mm_packus_epi16(_mm_packs_epi32(_mm_loadu_si128(v), _mm_loadu_si128(v + 1)),
                          _mm_packs_epi32(_mm_loadu_si128(v + 2), _mm_loadu_si128(v + 3)));
}
#endif
/// ISO 8859-1 bytes as characters.
std::u32string fromLatin1(std::string_view bytes);

}  // namespace morvane
