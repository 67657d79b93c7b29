// Character classes shared by the scanners, the renderer and the sentence
// splitter. ISO 8859-1 characters are classified by one table lookup; the
// rest of Unicode by binary search over generated ranges.
#pragma once

#include <cstdint>

namespace morvane {

namespace charbits {
inline constexpr std::uint8_t kLetter = 1;     // Unicode categories Lu, Ll, Lt, Lm, Lo
inline constexpr std::uint8_t kDigit = 2;      // '0' to '9' only
inline constexpr std::uint8_t kWhite = 4;      // white space (tab to carriage return, space, no-break space, ...)
inline constexpr std::uint8_t kUpper = 8;      // Unicode categories Lu, Lt
inline constexpr std::uint8_t kHex = 16;       // 0-9, a-f, A-F
inline constexpr std::uint8_t kNameChar = 32;  // letter, '*' or '@'
}  // namespace charbits

struct Latin1Classes {
  std::uint8_t bits[256];
  constexpr Latin1Classes() : bits{} {
    for (int c = 0; c < 256; ++c) {
      std::uint8_t b = 0;
      const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == 0xAA || c == 0xB5 || c == 0xBA ||
                          (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || c >= 0xF8;
      if (letter) b |= charbits::kLetter | charbits::kNameChar;
      if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xDE)) b |= charbits::kUpper;
      if (c >= '0' && c <= '9') b |= charbits::kDigit | charbits::kHex;
      if ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) b |= charbits::kHex;
      if ((c >= 9 && c <= 13) || c == ' ' || c == 0xA0) b |= charbits::kWhite;
      if (c == '*' || c == '@') b |= charbits::kNameChar;
      bits[c] = b;
    }
  }
};
inline constexpr Latin1Classes kLatin1Classes{};

bool isLetterBeyondLatin1(char32_t c);
bool isUpperBeyondLatin1(char32_t c);
char32_t toLowerBeyondLatin1(char32_t c);

inline bool isLetter(char32_t c) {
  return c < 256 ? (kLatin1Classes.bits[c] & charbits::kLetter) != 0 : isLetterBeyondLatin1(c);
}
/// A letter of ISO 8859-1: A to Z, a to z and the letters from U+00AA on.
inline bool isLatin1Letter(char32_t c) { return c < 256 && (kLatin1Classes.bits[c] & charbits::kLetter) != 0; }
inline bool isDigit(char32_t c) { return c >= '0' && c <= '9'; }
inline bool isHexDigit(char32_t c) { return c < 128 && (kLatin1Classes.bits[c] & charbits::kHex) != 0; }
inline bool isUpper(char32_t c) {
  return c < 256 ? (kLatin1Classes.bits[c] & charbits::kUpper) != 0 : isUpperBeyondLatin1(c);
}
/// White space: tab, line feed, vertical tab, form feed, carriage return, space,
/// no-break space, and the space separators U+1680, U+180E, U+2000-U+200A, U+202F, U+205F, U+3000.
inline bool isWhite(char32_t c) {
  if (c < 256) return (kLatin1Classes.bits[c] & charbits::kWhite) != 0;
  return c == 0x1680 || c == 0x180E || (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F || c == 0x3000;
}
/// A name character: a letter, '*' or '@'.
inline bool isNameChar(char32_t c) {
  return c < 256 ? (kLatin1Classes.bits[c] & charbits::kNameChar) != 0 : isLetterBeyondLatin1(c);
}
/// The simple lower-case mapping of one character.
inline char32_t toLower(char32_t c) {
  if (c < 128) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
  if (c < 256) return ((c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xDE)) ? c + 32 : c;
  return toLowerBeyondLatin1(c);
}

}  // namespace morvane
