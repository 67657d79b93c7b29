/*
 * Checks three readers that begin with blanks: symbolToken takes any one character after them,
 * spaceToken turns the blanks themselves into a node, and closingBraceAhead looks for a "}". They
 * share one notion of blanks: a comment is read but adds no text, and a blank line is not passed
 * over. Consumption is checked throughout, since a reader that fails behind blanks has already
 * consumed.
 */
#include "scan/tokens.hpp"

#include <gtest/gtest.h>

#include "harness.hpp"
#include "scan_cases.hpp"

namespace morvane::scan {
namespace {

using test::Harness;

// Used for both token suites. The text is the node's own content, while blankBefore is what the
// node keeps of the blanks in front.
struct TokenCase {
  const char* name;
  std::string input;
  std::string text;
  std::string blankBefore;
  Point stop;
  std::string rest;
};
void PrintTo(const TokenCase& c, std::ostream* os) { *os << c.name; }

class SymbolToken : public testing::TestWithParam<TokenCase> {};

TEST_P(SymbolToken, ReadsBlanksAndAnyOneCharacter) {
  const TokenCase& c = GetParam();
  for (bool errorsOn : {true, false}) {
    Harness h(c.input, errorsOn);
    auto r = symbolToken(h.start(), h.env);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.consumed);
    expectTextNode(r.value, TexKind::Symbol, c.text, c.blankBefore, c.stop);
    EXPECT_EQ(Harness::rest(r.next), c.rest);
  }
}

// In "\n\nx" the first line end is no blank because a blank line follows, so it becomes the symbol
// itself. A tab moves to the next tab stop: from column 1 to column 9, so the "#" there stops at
// column 10. A comment joins two lines without adding text, so " %c\n$" keeps one blank and stops
// at {2, 2}.
INSTANTIATE_TEST_SUITE_P(Cases, SymbolToken,
                         testing::Values(TokenCase{"brace", "{x", "{", "", {1, 2}, "x"},
                                         TokenCase{"backslash", "\\x", "\\", "", {1, 2}, "x"},
                                         TokenCase{"blanks_in_front", "  ,x", ",", "  ", {1, 4}, "x"},
                                         TokenCase{"comment_adds_nothing", " %c\n$", "$", " ", {2, 2}, ""},
                                         TokenCase{"line_end_of_a_blank_line", "\n\nx", "\n", "", {2, 1}, "\nx"},
                                         TokenCase{"tab_in_blanks_moves_to_tab_stop", "\t#", "#", "\t", {1, 10}, ""}),
                         test::caseName);

TEST(SymbolToken, KeepsTheStartItWasHanded) {
  Harness h("ab\ncd\nefgh{");
  Cursor at = h.start();
  for (int i = 0; i < 10; ++i) at.input.advance();
  auto r = symbolToken(at, h.env);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.value->as<TexTextNode>().texStart, (Point{3, 5}));
  EXPECT_EQ(r.value->as<TexTextNode>().texStop, (Point{3, 6}));
}

TEST(SymbolToken, FailsOnlyWhereNoCharacterFollowsTheBlanks) {
  Harness none("", test::kRecordErrors);
  auto r = symbolToken(none.start(), none.env);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.consumed);
  EXPECT_EQ(
      none.shown(r.error),
      "\"t\" (line 1, column 1):\nunexpected end of input\nexpecting space, \"~\", \"\\t\", end of line or \"%\"");
  // A comment that ends the input is read among the blanks; nothing is left after it.
  for (const char* input : {"  ", "%c", " %c"}) {
    // These inputs hold only blanks or a comment. They are read before the missing character is
    // noticed, so the failure reports consumed input, unlike the empty input above.
    Harness h(input);
    auto blanksOnly = symbolToken(h.start(), h.env);
    EXPECT_FALSE(blanksOnly.ok) << input;
    EXPECT_TRUE(blanksOnly.consumed) << input;
  }
}

class SpaceToken : public testing::TestWithParam<TokenCase> {};

TEST_P(SpaceToken, TurnsBlankTextIntoASpace) {
  const TokenCase& c = GetParam();
  for (bool errorsOn : {true, false}) {
    Harness h(c.input, errorsOn);
    auto r = spaceToken(h.start(), h.env);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.consumed);
    // The blank in front is one space in each case, whatever was read; the original characters are
    // kept in the node's text.
    expectTextNode(r.value, TexKind::Space, c.text, " ", c.stop);
    EXPECT_EQ(Harness::rest(r.next), c.rest);
  }
}

// A single line end among the blanks belongs to the token, so " \n x" gives " \n " and stops at
// {2, 2}. Before a blank line the token ends early: " \n\nx" gives one space and leaves both line
// ends.
INSTANTIATE_TEST_SUITE_P(Cases, SpaceToken,
                         testing::Values(TokenCase{"one_space", " x", " ", " ", {1, 2}, "x"},
                                         TokenCase{"line_end_inside", " \n x", " \n ", " ", {2, 2}, "x"},
                                         TokenCase{"blanks_that_end_the_input", "  ", "  ", " ", {1, 3}, ""},
                                         TokenCase{"stops_before_a_blank_line", " \n\nx", " ", " ", {1, 2}, "\n\nx"}),
                         test::caseName);

TEST(SpaceToken, EmptyBlankTextFails) {
  struct Case {
    const char* input;
    bool consumed;
  };
  // The third input starts with a comment, which is consumed but yields no blank text. The token
  // is then empty and fails, this time after consuming.
  for (const Case& c : {Case{"x", false}, Case{"", false}, Case{"%c\n\nx", true}}) {
    Harness h(c.input);
    auto r = spaceToken(h.start(), h.env);
    EXPECT_FALSE(r.ok) << c.input;
    EXPECT_EQ(r.consumed, c.consumed) << c.input;
  }
}

TEST(ClosingBraceAhead, SeesBlanksAndABrace) {
  struct Case {
    const char* input;
    bool ok;
    bool consumed;
  };
  // "\n\n}" fails without consuming because a blank line is not among the blanks that may stand
  // before the brace, whereas " x}" fails after its blank was read.
  for (const Case& c : {Case{"}", true, true}, Case{" %c\n}", true, true}, Case{"x}", false, false},
                        Case{" x}", false, true}, Case{"\n\n}", false, false}, Case{"", false, false}}) {
    Harness h(c.input);
    auto r = closingBraceAhead(h.start(), h.env);
    EXPECT_EQ(r.ok, c.ok) << c.input;
    EXPECT_EQ(r.consumed, c.consumed) << c.input;
  }
  Harness h(" x", test::kRecordErrors);
  auto r = closingBraceAhead(h.start(), h.env);
  EXPECT_EQ(h.shown(r.error),
            "\"t\" (line 1, column 2):\nunexpected \"x\"\n"
            "expecting space, \"~\", \"\\t\", end of line, \"%\" or \"}\"");
  // As its users run it: a tentative look-ahead that consumes nothing either way.
  Harness ahead(" }");
  // On its own the reader consumes the blank and the brace. Wrapped this way it only answers the
  // question, and the rest is still " }" with the blank in place.
  auto la = tentative(lookAhead(ahead.start(), ahead.env, closingBraceAhead(ahead.start(), ahead.env)));
  EXPECT_TRUE(la.ok);
  EXPECT_FALSE(la.consumed);
  EXPECT_EQ(Harness::rest(la.next), " }");
}

}  // namespace
}  // namespace morvane::scan
