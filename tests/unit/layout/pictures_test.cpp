/*
 * Tests the readers for the arguments of picture commands, from a single coordinate pair and a
 * bracketed count up to whole curve and line argument lists. Small adapters give these readers one
 * signature, so that one case type and one fixture can run them all. The pairs and counts are
 * dropped from the result; only the group after a line's pair survives as a tree. lineCommand also
 * needs a name and a blank, so it has its own helper and tests at the end.
 */
#include "layout/pictures.hpp"

#include <gtest/gtest.h>

#include "unit/math/grammar_cases.hpp"

namespace morvane::layout {
namespace {

/// A picture reader as a node reader: what a reader that keeps nothing read
/// shows as emptyNode.
using Reader = test::Parsed (*)(std::string_view input, Mode mode);

// A coordinate pair has no node to return, so a success is rebuilt around emptyNode while its next
// cursor, consumed flag and error are passed on unchanged. A failure only changes its value type
// through failAs. Dropping consumed here would make the fixture's check on failures meaningless.
test::Parsed readPair(std::string_view input, Mode mode) {
  return test::parseWithGrammar(input, [mode](const Cursor& at, Env& env) {
    auto r = coordinatePair(at, env, mode);
    return r.ok ? succeed(r.next, emptyNode(), r.consumed, r.error) : failAs<const Tex*>(r);
  });
}
test::Parsed readCount(std::string_view input, Mode mode) {
  return test::parseWithGrammar(input, [mode](const Cursor& at, Env& env) {
    auto r = qbezierArguments(at, env, mode);
    // The count reader's own value is just the closing bracket. It has to be checked here, because
    // the reply built below replaces it with emptyNode.
    if (r.ok) {
      EXPECT_EQ(r.value.view(), U"]");
    }
    return r.ok ? succeed(r.next, emptyNode(), r.consumed, r.error) : failAs<const Tex*>(r);
  });
}
// The curve and line readers already reply with a node, so their result is returned as it is.
test::Parsed readCurve(std::string_view input, Mode mode) {
  return test::parseWithGrammar(input,
                                [mode](const Cursor& at, Env& env) { return qbezierCurveArguments(at, env, mode); });
}
test::Parsed readLine(std::string_view input, Mode mode) {
  return test::parseWithGrammar(input, [mode](const Cursor& at, Env& env) { return lineArguments(at, env, mode); });
}

constexpr const char* kDropped = "TexEmpty \"\"";
// Digits are separate nodes, so the group "{10}" holds two of them and not one number.
const std::string kTen = R"~(TexBraces "{" "}" [TexDigit "1" "",TexDigit "0" ""] "")~";

// Rows fill the fields by position and may leave out the last two. A row that sets the mode must
// therefore spell out the rest as well, even when it is empty.
struct PictureCase {
  const char* name;
  Reader reader;
  std::string input;  // what follows the command name
  std::string tree;   // empty: fails without consuming input
  std::string rest = "";
  Mode mode = Mode::Tex;
};
// googletest finds this overload through the argument's namespace and prints the case's name in
// messages instead of the raw bytes of the struct.
void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

class PictureArguments : public testing::TestWithParam<PictureCase> {};
TEST_P(PictureArguments, AreReadOrLeftWhole) {
  const PictureCase& c = GetParam();
  auto p = c.reader(c.input, c.mode);
  // A refused input must be given back whole, however far the reader got: two_pairs reads two good
  // pairs before it fails and still has to report nothing consumed. The tree and rest are not
  // compared, hence the early return.
  if (c.tree.empty()) {
    EXPECT_FALSE(p.ok) << p.tree;
    EXPECT_FALSE(p.consumed);
    return;
  }
  // This has to be an ASSERT: after a failed read the comparisons below would only add noise.
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_EQ(p.tree, c.tree);
  EXPECT_EQ(p.rest, c.rest);
}

// In these rows something ends the first value before its comma: a blank, a unit or a register
// name. Blanks, single line ends and comments may stand before the pair and inside it, but a blank
// after the closing parenthesis is not part of it and stays in the rest.
INSTANTIATE_TEST_SUITE_P(Pair, PictureArguments,
                         testing::Values(PictureCase{"blank_before_the_comma", readPair, "(1 ,0) x", kDropped, " x"},
                                         PictureCase{"unit_ends_the_first_value", readPair, "(1pt,0pt)", kDropped, ""},
                                         PictureCase{"decimal", readPair, "(0.5 ,1)", kDropped, ""},
                                         PictureCase{"blanks_everywhere", readPair, " ( 1 , 0 ) ", kDropped, " "},
                                         PictureCase{"comment_and_line_end", readPair, "%c\n(1 ,%d\n0\n)", kDropped,
                                                     ""},
                                         PictureCase{"register_as_value", readPair, "(\\parindent,1)", kDropped, ""},
                                         PictureCase{"glue_value", readPair, "(1pt plus 2pt,0)", kDropped, ""},
                                         PictureCase{"in_a_formula", readPair, "(1 ,0)", kDropped, "", Mode::Math}),
                         test::caseName);

// A number is a run of digits, "." and ",": the comma after a digit belongs to it.
INSTANTIATE_TEST_SUITE_P(PairFails, PictureArguments,
                         testing::Values(PictureCase{"comma_joins_the_number", readLine, "(1,0){10}", ""},
                                         PictureCase{"comma_then_blank", readLine, "(1, 0){10}", ""},
                                         PictureCase{"blank_line_before_the_pair", readLine, "\n\n(1 ,0){10}", ""},
                                         PictureCase{"no_value", readLine, "(x ,0){10}", ""},
                                         PictureCase{"no_closing_parenthesis", readLine, "(1 ,0{10}", ""},
                                         PictureCase{"one_value", readLine, "(1){10}", ""}),
                         test::caseName);

// Blanks are skipped inside the bracket but refused in front of it, and the number is required, so
// "[]" fails just as "[x]" does.
INSTANTIATE_TEST_SUITE_P(Count, PictureArguments,
                         testing::Values(PictureCase{"number", readCount, "[20](", kDropped, "("},
                                         PictureCase{"blanks_inside", readCount, "[ 20 ]", kDropped, ""},
                                         PictureCase{"empty", readCount, "[]", ""},
                                         PictureCase{"no_number", readCount, "[x]", ""},
                                         PictureCase{"text_after_the_number", readCount, "[20x]", ""},
                                         PictureCase{"blank_before_the_bracket", readCount, " [20]", ""}),
                         test::caseName);

// Exactly three pairs are read, after an optional count that must come first without a blank. In
// "(0,0)(5,10)(10,0)" the first value swallows "0,0", so no comma is left to separate the pair and
// the whole list fails. Comments and single line ends may stand between pairs, a blank line may
// not, and a fourth pair is left unread.
INSTANTIATE_TEST_SUITE_P(
    Curve, PictureArguments,
    testing::Values(PictureCase{"three_pairs", readCurve, "(0 ,0)(5 ,10)(10 ,0) x", kDropped, " x"},
                    PictureCase{"count", readCurve, "[50](0 ,0)(5 ,10)(10 ,0)", kDropped, ""},
                    PictureCase{"units", readCurve, "(0pt,0pt)(5pt,10pt)(10pt,0pt)", kDropped, ""},
                    PictureCase{"blanks_between_pairs", readCurve, " (0 ,0) %c\n (5 ,10)\n(10 ,0)", kDropped, ""},
                    PictureCase{"fourth_pair_stays", readCurve, "(0 ,0)(5 ,10)(10 ,0)(1 ,1)", kDropped, "(1 ,1)"},
                    PictureCase{"in_a_formula", readCurve, "(0 ,0)(5 ,10)(10 ,0)", kDropped, "", Mode::Math},
                    PictureCase{"commas_join_the_numbers", readCurve, "(0,0)(5,10)(10,0)", ""},
                    // A \qbezier that passed through its text form is not read again.
                    PictureCase{"fixed_argument_of_a_reread_node", readCurve, "(1,1)(2,2)(3,3)", ""},
                    PictureCase{"blank_before_the_count", readCurve, " [50](0 ,0)(5 ,10)(10 ,0)", ""},
                    PictureCase{"two_pairs", readCurve, "(0 ,0)(5 ,10) x", ""},
                    PictureCase{"blank_line_between_pairs", readCurve, "(0 ,0)\n\n(5 ,10)(10 ,0)", ""},
                    PictureCase{"unclosed_last_pair", readCurve, "(0 ,0)(5 ,10)(10 ,0", ""}),
    test::caseName);

// The pair is checked and dropped, and the group after it becomes the result with its own blank,
// as in " ( 1 , 0 ) {10}". The group is required: a good pair followed by a word or by an unclosed
// group fails as a whole.
INSTANTIATE_TEST_SUITE_P(
    Line, PictureArguments,
    testing::Values(PictureCase{"group_stands_for_the_command", readLine, "(1 ,0){10}b", kTen, "b"},
                    PictureCase{"units", readLine, "(1pt,0pt){10}", kTen, ""},
                    PictureCase{"blank_before_the_group", readLine, " ( 1 , 0 ) {10}",
                                R"~(TexBraces "{" "}" [TexDigit "1" "",TexDigit "0" ""] " ")~", ""},
                    // The group is read in the command's mode: a "$" opens no formula inside one.
                    PictureCase{"group_read_in_a_formula", readLine, "(1 ,0){a $b$}",
                                R"~(TexBraces "{" "}" [TexToken "a" "",TexSymbol "$" " ",TexToken "b" "",)~"
                                R"~(TexSymbol "$" ""] "")~",
                                "", Mode::Math},
                    PictureCase{"group_read_in_text", readLine, "(1 ,0){a $b$}",
                                R"~(TexBraces "{" "}" [TexToken "a" "",TexMath "$" "$" [TexToken "b" ""] " "] "")~",
                                ""},
                    PictureCase{"no_group", readLine, "(1 ,0) word", ""},
                    PictureCase{"unclosed_group", readLine, "(1 ,0){10", ""}),
    test::caseName);

/// lineCommand on `input` (after the name `name`), with `blank` read before the command.
test::Parsed lineCommandOn(std::string_view input, std::u32string_view name, std::string_view blank) {
  // The converted blank is copied into the parse's arena below, so the tree does not depend on
  // this local string.
  const std::u32string blankText = test::chars(blank);
  return test::parseWithGrammar(input, [&](const Cursor& at, Env& env) {
    return lineCommand(at, env, Mode::Tex, Point{1, 1}, Text::copy(blankText, env.arena), name);
  });
}

// "(1 ,0)" fills columns 1 to 6, so the group starts at 7 with its blank and stops at 11, one past
// its closing brace. The blanks join in reading order: "\n" from before the command, then " " from
// before the group. The star belongs to the name here, not to the input.
TEST(LineCommand, PutsTheCommandsBlankBeforeTheGroupsOwn) {
  // Positions are the group's own.
  auto p = lineCommandOn("(1 ,0) {x}", U"line*", "\n");
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_EQ(p.full, R"~(TexBraces (Start 1 7) (Stop 1 11) "{" "}" [TexToken (Start 1 9) (Stop 1 10) "x" ""] "\n ")~");
}

// The arguments are well formed, so only the name can cause the failure. It is compared as a whole
// and by case: "Line" differs in one letter, "lines" and "line**" only add to an accepted name.
TEST(LineCommand, TakesOnlyItsNames) {
  for (std::u32string_view name : {U"Line", U"lines", U"line**"}) {
    auto p = lineCommandOn("(1 ,0){x}", name, "");
    EXPECT_FALSE(p.ok);
    EXPECT_FALSE(p.consumed);
  }
}

}  // namespace
}  // namespace morvane::layout
