/*
 * Checks formulas written as environments, from the name after "\begin{" up to the matching
 * "\end". The name reader is tested alone first, since its verdict decides between a display
 * formula and other readings of "\begin". Whole environments then go through the element parser,
 * comparing tree and rest, followed by positions and by an environment met inside formula content.
 */
#include "math/math_environments.hpp"

#include <gtest/gtest.h>

#include "grammar_cases.hpp"

namespace morvane::math {
namespace {

using test::mathElement;
using test::texElement;

// The meaning of value depends on ok: for a success it is the name without blanks or brace, for a
// failure the position as the error message prints it. The consumed flag is compared in both
// cases.
struct NameCase {
  const char* name;
  std::string input;  // what follows "\begin{"
  bool ok;
  bool consumed;
  std::string value;  // the name read, or the error's position (empty: not compared)
};
// Found by GoogleTest through argument-dependent lookup, so it must stay in the namespace of
// NameCase. It makes a failing case show its name.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }
class EnvironmentName : public testing::TestWithParam<NameCase> {};

TEST_P(EnvironmentName, AcceptsOnlyMathEnvironments) {
  const NameCase& c = GetParam();
  // Filled from inside the reader, because the parse result carries a tree and has no place for a
  // name. As a std::string it does not depend on the parsed input.
  std::string value;
  auto p = test::parseBoth(c.input, [&](const Cursor& at, Env& env) {
    auto r = mathEnvironmentName(at, env);
    if (r.ok) value = latin1(r.value.view());
    // Wraps the name reader's reply as a node reply, the form the other readers return. The node
    // is a placeholder; outcome, consumption, next position and error pass through unchanged, so
    // the checks below see those of mathEnvironmentName.
    return Reply<const Tex*>{r.ok, r.consumed, r.next, emptyNode(), r.error};
  });
  EXPECT_EQ(p.ok, c.ok);
  EXPECT_EQ(p.consumed, c.consumed);
  if (c.ok) {
    EXPECT_EQ(value, c.value);
    // Each accepted input ends in "}x", so a rest of "x" shows that the closing brace was read as
    // part of the name.
    EXPECT_EQ(p.rest, "x");
  } else if (!c.value.empty()) {
    EXPECT_EQ(p.error.substr(0, p.error.find(':')), "\"t\" " + c.value);
  }
}

// Error columns tell when a name is turned down. An unlisted name is read through its brace first:
// "Align}" fills columns 1 to 6 and the error stands at 7. A character that cannot be in a name
// fails on the spot, as the digit in "align2" at column 6. Names match whole and by case, so
// "Eqnarray" passes but "Align" does not. An empty name consumes nothing unless a blank came
// before it.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnvironmentName,
    testing::Values(NameCase{"align", "align}x", true, true, "align"},
                    NameCase{"starred", "align*}x", true, true, "align*"},
                    NameCase{"blanks_around", " equation }x", true, true, "equation"},
                    NameCase{"comment_line_before", "%c\n gather}x", true, true, "gather"},
                    NameCase{"capital_entry", "Eqnarray}x", true, true, "Eqnarray"},
                    NameCase{"last_entry", "multline*}x", true, true, "multline*"},
                    NameCase{"other_case", "Align}x", false, true, "(line 1, column 7)"},
                    NameCase{"unlisted_starred_form", "split*}x", false, true, "(line 1, column 8)"},
                    NameCase{"not_a_math_environment", "theorem}x", false, true, "(line 1, column 9)"},
                    NameCase{"at_sign_is_a_name_character", "a@b}x", false, true, "(line 1, column 5)"},
                    NameCase{"latin1_letter", "\xe9quation}x", false, true, "(line 1, column 10)"},
                    NameCase{"digit_in_name", "align2}x", false, true, "(line 1, column 6)"},
                    NameCase{"blank_inside_name", "al ign}x", false, true, "(line 1, column 4)"},
                    NameCase{"blank_line_before_brace", "align\n\n}x", false, true, ""},
                    NameCase{"empty_name", "}x", false, false, "(line 1, column 1)"},
                    NameCase{"blank_then_empty_name", " }x", false, true, "(line 1, column 2)"},
                    NameCase{"end_of_input", "align", false, true, "(line 1, column 6)"}),
    test::caseName);

using test::ElementCase;
class MathEnvironment : public testing::TestWithParam<ElementCase> {};

TEST_P(MathEnvironment, IsOneElementOfRunningText) { test::expectTexElement(GetParam()); }

// The delimiters in the tree are put together from the name, so "\begin { align }" prints without
// its inner blanks, while a blank before "\end" is kept in the closing string. Only an "\end" with
// the very same name closes: "\end{alignat}" inside "align*" is read as content, piece by piece.
// Without a matching end, the backslash alone becomes a symbol and "begin{align}x" is left.
INSTANTIATE_TEST_SUITE_P(
    Cases, MathEnvironment,
    testing::Values(
        ElementCase{"equation", R"~(\begin{equation} x \end{equation})~",
                    R"~(TexMathDisp "\\begin{equation}" " \\end{equation}" [TexToken "x" " "] "")~", ""},
        ElementCase{"blanks_are_not_kept", R"~(\begin { align }a\end { align })~",
                    R"~(TexMathDisp "\\begin{align}" "\\end{align}" [TexToken "a" ""] "")~", ""},
        ElementCase{"empty", R"~(\begin{align}\end{align})~", R"~(TexMathDisp "\\begin{align}" "\\end{align}" [] "")~",
                    ""},
        ElementCase{"comment_before_the_end", "\\begin{gather}x %c\n\\end{gather}",
                    R"~(TexMathDisp "\\begin{gather}" " \\end{gather}" [TexToken "x" ""] "")~", ""},
        ElementCase{"blanks_after_the_end_are_left", R"~(\begin{align}x\end{align} y)~",
                    R"~(TexMathDisp "\\begin{align}" "\\end{align}" [TexToken "x" ""] "")~", " y"},
        ElementCase{"paragraph_break_is_content", "\\begin{equation}x\n\n\\end{equation}",
                    R"~(TexMathDisp "\\begin{equation}" "\\end{equation}" [TexToken "x" "",TexPar "\\par" "\n\n"] "")~",
                    ""},
        ElementCase{"end_of_another_name_is_content", R"~(\begin{align*}x\end{alignat}\end{align*})~",
                    R"~(TexMathDisp "\\begin{align*}" "\\end{align*}" [TexToken "x" "",TexSymbol "\\" "",)~"
                    R"~(TexToken "e" "",TexToken "n" "",TexToken "d" "",TexBraces "{" "}" [TexToken "a" "",)~"
                    R"~(TexToken "l" "",TexToken "i" "",TexToken "g" "",TexToken "n" "",TexToken "a" "",)~"
                    R"~(TexToken "t" ""] ""] "")~",
                    ""},
        ElementCase{"other_environments_are_no_formula", R"~(\begin{itemize}x\end{itemize})~",
                    R"~(TexGroup "\\begin{itemize}" "\\end{itemize}" [TexToken "x" ""] "")~", ""},
        ElementCase{"unclosed", R"~(\begin{align}x)~", R"~(TexSymbol "\\" "")~", "begin{align}x"}),
    test::caseName);

TEST(MathEnvironment, PositionsEndAfterTheClosingBrace) {
  // The blank takes column 1 and "\begin{equation}" columns 2 to 17, which puts "x" at 18.
  // "\end{equation}" then fills 19 to 32, so the formula stops at 33.
  EXPECT_EQ(texElement(R"~( \begin{equation}x\end{equation})~").full,
            R"~(TexMathDisp (Start 1 1) (Stop 1 33) "\\begin{equation}" "\\end{equation}" )~"
            R"~([TexToken (Start 1 18) (Stop 1 19) "x" ""] " ")~");
}

// Formula content gives a TexGroup here, the node that "itemize" gets in running text, so no
// second formula is opened within the first.
TEST(MathEnvironment, InsideAFormulaIsAPlainEnvironment) {
  auto p = mathElement(R"~(\begin{array}x\end{array})~");
  EXPECT_EQ(p.tree, R"~(TexGroup "\\begin{array}" "\\end{array}" [TexToken "x" ""] "")~");
}

}  // namespace
}  // namespace morvane::math
