/*
 * Checks how texts and single characters are written as quoted, escaped literals, mostly by a
 * table of inputs with their exact output.
 */
#include "model/show_text.hpp"

#include <gtest/gtest.h>

namespace morvane {
namespace {

TEST(ShowQuotedText, EscapesAsTheLiteralForm) {
  struct Case {
    std::u32string text;
    const char* shown;
  };
  const Case cases[] = {
      {U"", "\"\""},
      {U"a\"b\\c'", "\"a\\\"b\\\\c'\""},
      {U"\t\r\n", "\"\\t\\r\\n\""},
      {std::u32string{0, 27, 127, 255}, "\"\\NUL\\ESC\\DEL\\255\""},
      {U"\u00e97", "\"\\233\\&7\""},
      {U"\u00e9x", "\"\\233x\""},
      {std::u32string{14, U'H'}, "\"\\SO\\&H\""},
      {std::u32string{14, U'I'}, "\"\\SOI\""},
      {U"\\x\"\u00e92\n", "\"\\\\x\\\"\\233\\&2\\n\""},
      {std::u32string{7, 8, 11, 12, 1, 31}, "\"\\a\\b\\v\\f\\SOH\\US\""},
  };
  for (const Case& c : cases) EXPECT_EQ(showQuotedText(c.text), c.shown);
}

TEST(ShowCharLiteral, UsesSingleQuotes) {
  EXPECT_EQ(showCharLiteral(U'a'), "'a'");
  EXPECT_EQ(showCharLiteral(U'\''), "'\\''");
  EXPECT_EQ(showCharLiteral(U'"'), "'\"'");
  EXPECT_EQ(showCharLiteral(0xE9), "'\\233'");
}

}  // namespace
}  // namespace morvane
