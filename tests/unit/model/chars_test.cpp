/*
 * Checks the character predicates and the lowering of case by code point, with samples from ASCII,
 * Latin-1 and beyond, so that neither a plain ASCII test nor a plain range test would pass.
 */
#include "model/chars.hpp"

#include <gtest/gtest.h>

namespace morvane {
namespace {

TEST(Chars, LettersOfLatin1AndBeyond) {
  for (char32_t c : {U'a', U'Z', char32_t(0xE9), char32_t(0xDF), char32_t(0xAA), char32_t(0xB5), char32_t(0xFF),
                     char32_t(0x3B1), char32_t(0x4E2D)})
    EXPECT_TRUE(isLetter(c)) << unsigned(c);
  // 0xD7 and 0xF7, the multiplication and division signs, sit among the accented letters of
  // Latin-1.
  for (char32_t c : {U'_', U'1', char32_t(0xD7), char32_t(0xF7), char32_t(0xB2), char32_t(0x263A)})
    EXPECT_FALSE(isLetter(c)) << unsigned(c);
}

TEST(Chars, DigitsWhiteSpaceAndCase) {
  EXPECT_TRUE(isDigit(U'7'));
  EXPECT_FALSE(isDigit(0xB2));
  for (char32_t c : {U'\t', U'\n', U'\v', U'\f', U'\r', U' ', char32_t(0xA0), char32_t(0x2003), char32_t(0x3000)})
    EXPECT_TRUE(isWhite(c));
  EXPECT_FALSE(isWhite(U'~'));
  EXPECT_TRUE(isUpper(0xC9));
  EXPECT_FALSE(isUpper(0xDF));
  EXPECT_EQ(toLower(0xC9), char32_t(0xE9));
  EXPECT_EQ(toLower(0x391), char32_t(0x3B1));
  EXPECT_TRUE(isNameChar(U'@'));
  EXPECT_TRUE(isNameChar(U'*'));
  EXPECT_FALSE(isNameChar(U'1'));
}

}  // namespace
}  // namespace morvane
