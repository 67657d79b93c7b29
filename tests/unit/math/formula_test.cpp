/*
 * Checks how formulas delimited by dollars, "\(" and "\[" are read from running text, what they
 * leave unread, and what happens when they are not closed. The tables of cases run through
 * texElement, which reads one element with the grammar of formulas and environments, and compare a
 * tree printed without positions. Later tests use the tree with positions, read from inside
 * formula content through mathElement, or call mathAlternative directly to see its own error
 * before any fallback can replace it.
 */
#include "math/formula.hpp"

#include <gtest/gtest.h>

#include "grammar_cases.hpp"

namespace morvane::math {
namespace {

using test::mathElement;
using test::texElement;

using test::ElementCase;
// Holds no state. The instantiations register as "DisplayDollars/Formula" and so on, so the plain
// TEST(Formula, ...) cases further down form a suite of their own and can share the name.
class Formula : public testing::TestWithParam<ElementCase> {};

// Every row must parse, even those with an unclosed opener: for these the expected tree is the
// fallback element, not an error.
TEST_P(Formula, IsOneElementOfRunningText) { test::expectTexElement(GetParam()); }

// An element's last string holds the blanks before it, while blanks before a closing delimiter go
// into the closing string. So in " $$ x $$" the first blank belongs to the formula, the second to
// "x", and the third makes the closing " $$". With no content, the single blank of "$$ $$" also
// ends up in the closing. A comment and its line end vanish, but a blank line becomes a TexPar
// that keeps its "\n\n", leaving the closing bare. Without a closing "$$", the two dollars are
// read as an empty inline formula.
INSTANTIATE_TEST_SUITE_P(
    DisplayDollars, Formula,
    testing::Values(
        ElementCase{"blanks_around_content", " $$ x $$", R"~(TexMathDisp "$$" " $$" [TexToken "x" " "] " ")~", ""},
        ElementCase{"empty", "$$$$", R"~(TexMathDisp "$$" "$$" [] "")~", ""},
        ElementCase{"only_a_blank", "$$ $$", R"~(TexMathDisp "$$" " $$" [] "")~", ""},
        ElementCase{"comment_before_closing", "$$x %c\n$$", R"~(TexMathDisp "$$" " $$" [TexToken "x" ""] "")~", ""},
        ElementCase{"single_dollar_does_not_close", "$$a $ b $$",
                    R"~(TexMathDisp "$$" " $$" [TexToken "a" "",TexSymbol "$" " ",TexToken "b" " "] "")~", ""},
        ElementCase{"closing_inside_a_group_does_not_close", "$${$$}$$",
                    R"~(TexMathDisp "$$" "$$" [TexBraces "{" "}" [TexSymbol "$$" ""] ""] "")~", ""},
        ElementCase{"blank_line_is_content", "$$a\n\n$$",
                    R"~(TexMathDisp "$$" "$$" [TexToken "a" "",TexPar "\\par" "\n\n"] "")~", ""},
        ElementCase{"unclosed_is_an_empty_inline_formula", "$$ x", R"~(TexMath "$" "$" [] "")~", " x"}),
    test::caseName);

// Only the partner of the opening delimiter closes a formula; other delimiters inside it become
// plain symbols. "$a$b$" therefore ends at its second dollar and leaves "b$", while the dollar in
// "\(a$b\)" is content. Openers are not counted either: in "\(a\(b\)c\)" the inner "\(" gives two
// symbols, the first "\)" closes, and "c\)" is left.
INSTANTIATE_TEST_SUITE_P(
    Delimiters, Formula,
    testing::Values(
        ElementCase{"dollar", "$x$", R"~(TexMath "$" "$" [TexToken "x" ""] "")~", ""},
        ElementCase{"dollar_ends_at_the_first_closing", "$a$b$", R"~(TexMath "$" "$" [TexToken "a" ""] "")~", "b$"},
        ElementCase{"dollar_only_a_blank", "$ $", R"~(TexMath "$" " $" [] "")~", ""},
        ElementCase{"line_end_before_the_formula", "\n$x$", R"~(TexMath "$" "$" [TexToken "x" ""] "\n")~", ""},
        ElementCase{"paren_holds_a_dollar", R"~(\(a$b\))~",
                    R"~(TexMath "\\(" "\\)" [TexToken "a" "",TexSymbol "$" "",TexToken "b" ""] "")~", ""},
        ElementCase{"paren_empty", R"~(\(\))~", R"~(TexMath "\\(" "\\)" [] "")~", ""},
        ElementCase{"paren_does_not_nest", R"~(\(a\(b\)c\))~",
                    R"~(TexMath "\\(" "\\)" [TexToken "a" "",TexSymbol "\\" "",TexSymbol "(" "",TexToken "b" ""] "")~",
                    R"~(c\))~"},
        ElementCase{"bracket_blanks", R"~(\[ a \])~", R"~(TexMathDisp "\\[" " \\]" [TexToken "a" " "] "")~", ""},
        ElementCase{
            "bracket_holds_double_dollar", R"~(\[a$$b\])~",
            R"~(TexMathDisp "\\[" "\\]" [TexToken "a" "",TexSymbol "$" "",TexSymbol "$" "",TexToken "b" ""] "")~", ""},
        ElementCase{"bracket_keeps_a_paragraph_break", "\\[a\n\nb\\]",
                    R"~(TexMathDisp "\\[" "\\]" [TexToken "a" "",TexPar "\\par" "\n\n",TexToken "b" ""] "")~", ""},
        ElementCase{"dollar_holds_closing_paren", R"~($a\)b$)~",
                    R"~(TexMath "$" "$" [TexToken "a" "",TexSymbol "\\" "",TexSymbol ")" "",TexToken "b" ""] "")~",
                    ""}),
    test::caseName);

// Contents of letters, digits and symbols alone are read the quick way when
// no errors are recorded; the trees, positions and rests must be the ones
// the item loop gives with errors recorded.
INSTANTIATE_TEST_SUITE_P(
    PlainContents, Formula,
    testing::Values(
        ElementCase{"spaces_between", "$a b_1$",
                    R"~(TexMath "$" "$" [TexToken "a" "",TexToken "b" " ",TexSymbol "_" "",TexDigit "1" ""] "")~", ""},
        ElementCase{"space_before_closing", "$x $y", R"~(TexMath "$" " $" [TexToken "x" ""] "")~", "y"},
        ElementCase{"two_spaces_before_closing", "$x  $", R"~(TexMath "$" "  $" [TexToken "x" ""] "")~", ""},
        ElementCase{"bracket_spaced", R"~(\[ x = y \].)~",
                    R"~(TexMathDisp "\\[" " \\]" [TexToken "x" " ",TexSymbol "=" " ",TexToken "y" " "] "")~", "."},
        ElementCase{"display_dollars", "$$a+1$$",
                    R"~(TexMathDisp "$$" "$$" [TexToken "a" "",TexSymbol "+" "",TexDigit "1" ""] "")~", ""},
        ElementCase{"paren", R"~(\(a,b\))~",
                    R"~(TexMath "\\(" "\\)" [TexToken "a" "",TexSymbol "," "",TexToken "b" ""] "")~", ""},
        ElementCase{"closing_then_dollar", "$x$$", R"~(TexMath "$" "$" [TexToken "x" ""] "")~", "$"},
        ElementCase{"command_after_plain", R"~($x \y$)~",
                    R"~(TexMath "$" "$" [TexToken "x" "",TexSymbol "\\" " ",TexToken "y" ""] "")~", ""},
        ElementCase{"line_end_before_closing", "$x\n$", R"~(TexMath "$" "\n$" [TexToken "x" ""] "")~", ""}),
    test::caseName);

// Without a closing delimiter nothing is a formula: the element parser's later
// alternatives read the opening as text.
INSTANTIATE_TEST_SUITE_P(Unclosed, Formula,
                         testing::Values(ElementCase{"dollar", "$x", R"~(TexSymbol "$" "")~", "x"},
                                         ElementCase{"paren", R"~(\(x)~", R"~(TexSymbol "\\" "")~", "(x"},
                                         ElementCase{"bracket", R"~( \[x)~", R"~(TexSymbol "\\" " ")~", "[x"}),
                         test::caseName);

// A formula's range starts at the blanks before it, which belong to the element, and stops right
// after the closing delimiter.
TEST(Formula, PositionsCoverTheBlanksBeforeAndEndAfterTheClosing) {
  // Columns count from 1 and Stop is one past the last character: "$x$" fills columns 1 to 3, so
  // it stops at 4.
  EXPECT_EQ(texElement("$x$").full,
            R"~(TexMath (Start 1 1) (Stop 1 4) "$" "$" [TexToken (Start 1 2) (Stop 1 3) "x" ""] "")~");
  // The closing dollar is in column 4, so Stop is 5 and the trailing blank lies outside the range.
  EXPECT_EQ(texElement(" $x$ ").full,
            R"~(TexMath (Start 1 1) (Stop 1 5) "$" "$" [TexToken (Start 1 3) (Stop 1 4) "x" ""] " ")~");
  EXPECT_EQ(texElement("$$\nx\n$$").full,
            R"~(TexMathDisp (Start 1 1) (Stop 3 3) "$$" "\n$$" [TexToken (Start 1 3) (Stop 2 2) "x" "\n"] "")~");
}

// With mathExpr the same openers that start a formula in running text yield a symbol, so formulas
// do not nest directly.
TEST(Formula, NoFormulaOpensInsideFormulaContent) {
  for (const char* input : {"$x$", "$$x$$", R"~(\[x\])~"}) {
    auto p = mathElement(input);
    ASSERT_TRUE(p.ok);
    // rfind with position 0 tests for a prefix. Only the kind of node is compared, since the
    // symbol's text differs between the inputs.
    EXPECT_EQ(p.tree.rfind("TexSymbol", 0), 0u) << input << ": " << p.tree;
  }
}

// Calls the alternative directly, because in running text "x" would simply be read as a token and
// this error would not show.
TEST(MathAlternative, FailsWithTheExpectationsOfAllBranches) {
  auto p = test::parseWithGrammar(
      "x", [](const Cursor& at, Env& env) { return mathAlternative(at, env, Mode::Tex, at.point(), Text()); });
  EXPECT_FALSE(p.ok);
  // Nothing may be consumed when no opener matches, which marks the failure as one where no branch
  // had committed.
  EXPECT_FALSE(p.consumed);
  // The expectations of the branches are merged into one list, including "\begin" and
  // "\ensuremath", which also open formulas. Backslashes are escaped twice, once by the C++
  // literal and once in the message, so four here stand for one in the input.
  EXPECT_EQ(p.error,
            "\"t\" (line 1, column 1):\nunexpected \"x\"\n"
            "expecting \"$$\", \"\\\\[\", \"\\\\begin\", \"\\\\ensuremath\", \"\\\\(\" or \"$\"");
}

TEST(MathAlternative, AnUnclosedDollarFailsAfterConsumingInput) {
  // The last branch commits to its "$"; its error alone is the alternative's.
  auto p = test::parseWithGrammar(
      "$x", [](const Cursor& at, Env& env) { return mathAlternative(at, env, Mode::Tex, at.point(), Text()); });
  EXPECT_FALSE(p.ok);
  EXPECT_TRUE(p.consumed);
  // Only the text before the first colon is compared, which is the position. In "$x" the dollar
  // and the letter take columns 1 and 2, so column 3 is the end of input, where the closing is
  // missing.
  EXPECT_EQ(p.error.substr(0, p.error.find(':')), "\"t\" (line 1, column 3)");
}

}  // namespace
}  // namespace morvane::math
