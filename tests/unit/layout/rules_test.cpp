/*
 * Tests the readers for the sizes of a rule, from the smallest piece to the whole. ruleOptionEnd
 * closes the optional bracket, ruleArguments reads that bracket and two values, and
 * ruleSpecification reads a run of keywords with values. Both argument readers give an empty node,
 * so what their rows really check is how much input is taken. ruleKeywordValue, which reads one
 * keyword with its value, does keep its text and is tested for that separately.
 */
#include "layout/rules.hpp"

#include "layout_cases.hpp"

namespace morvane::layout::test {
namespace {

class RuleOptionEnd : public testing::TestWithParam<PieceCase> {};
TEST_P(RuleOptionEnd, ReadsBlanksAndTheBracket) { runCase(ruleOptionEnd, GetParam()); }

// The first flag is success, the second whether input was consumed. Blanks are taken before the
// bracket is looked for, so " a]" fails with its blank already consumed, while "a]" fails with
// nothing consumed.
INSTANTIATE_TEST_SUITE_P(Cases, RuleOptionEnd,
                         testing::Values(PieceCase{"bracket", "]x", true, true, "]", "x"},
                                         PieceCase{"blank_and_bracket", " ]", true, true, "]", ""},
                                         PieceCase{"blank_then_letter", " a]", false, true, "", ""},
                                         PieceCase{"letter", "a]", false, false, "", ""}),
                         morvane::test::caseName);

class Rule : public testing::TestWithParam<ReaderCase> {};
TEST_P(Rule, ConsumesItsTwoValues) { runCase(GetParam()); }

// A blank after the command name is accepted only on the way to the raise: " [ 1pt ] {1pt}" reads,
// " {1pt}{2pt}" fails. Between the two values blanks and comments are fine, and the values need no
// braces. A raise that is opened must hold a value and be closed; it is not skipped over as text.
INSTANTIATE_TEST_SUITE_P(
    Cases, Rule,
    testing::Values(ReaderCase{"two_values", ruleArguments, "{1pt}{2pt}b", kEmpty, "b"},
                    ReaderCase{"raise", ruleArguments, "[1pt]{1pt}{2pt} b", kEmpty, " b"},
                    ReaderCase{"blanks_around_every_argument", ruleArguments, " [ 1pt ] {1pt} %c\n{2pt}", kEmpty, ""},
                    ReaderCase{"bare_values", ruleArguments, "1pt 2pt x", kEmpty, " x"},
                    ReaderCase{"blank_without_a_raise", ruleArguments, " {1pt}{2pt}", "", ""},
                    ReaderCase{"line_end_without_a_raise", ruleArguments, "\n{1pt}{2pt}", "", ""},
                    ReaderCase{"raise_is_no_value", ruleArguments, "[x]{1pt}{2pt}", "", ""},
                    ReaderCase{"raise_never_closed", ruleArguments, "[1pt{1pt}{2pt}", "", ""},
                    ReaderCase{"one_value", ruleArguments, "{1pt} words", "", ""},
                    ReaderCase{"in_a_formula", ruleArguments, "{1pt}{2pt}x", kEmpty, "x", Mode::Math}),
    morvane::test::caseName);

class RuleSpecification : public testing::TestWithParam<ReaderCase> {};
TEST_P(RuleSpecification, ConsumesItsKeywords) { runCase(GetParam()); }

// Not one of these rows fails: a specification with no keyword at all is valid and leaves the
// input alone. A keyword counts only with a value after it, so in " width 1pt widthless" the
// second "width" is given back together with the blank before it. Keywords may repeat, come in any
// order and touch their value, but a capital letter or a blank line ends the run.
INSTANTIATE_TEST_SUITE_P(
    Cases, RuleSpecification,
    testing::Values(ReaderCase{"nothing", ruleSpecification, " word", kEmpty, " word"},
                    ReaderCase{"two_keywords", ruleSpecification, " width 1pt height 2pt x", kEmpty, " x"},
                    ReaderCase{"any_order_and_repeated", ruleSpecification,
                               " depth 1pt width 2pt height 3pt depth 4pt.", kEmpty, "."},
                    ReaderCase{"value_right_after_the_keyword", ruleSpecification, "width1pt x", kEmpty, " x"},
                    ReaderCase{"comment_between", ruleSpecification, " height 1pt%c\ndepth 2pt x", kEmpty, " x"},
                    ReaderCase{"keyword_without_value", ruleSpecification, " width 1pt widthless", kEmpty,
                               " widthless"},
                    ReaderCase{"keyword_broken_off", ruleSpecification, " wide b", kEmpty, " wide b"},
                    ReaderCase{"capital_letter", ruleSpecification, " Height 2pt", kEmpty, " Height 2pt"},
                    ReaderCase{"blank_line", ruleSpecification, "\n\nwidth 2pt", kEmpty, "\n\nwidth 2pt"},
                    ReaderCase{"in_a_formula", ruleSpecification, " width 2pt x", kEmpty, " x", Mode::Math}),
    morvane::test::caseName);

// The node starts at column 1, on the leading blank, and stops at 12, after "2pt" in columns 9 to
// 11. The blank counts for the position only: it is neither in the text nor in the node's last
// string.
TEST(RuleKeywordValue, HoldsTheKeywordAndTheValue) {
  auto p = morvane::test::parseWithGrammar(
      " height 2pt x", [](const Cursor& at, Env& env) { return ruleKeywordValue(at, env, Mode::Tex); });
  EXPECT_EQ(p.full, R"~(TexDimention (Start 1 1) (Stop 1 12) "height 2pt" "")~");
  EXPECT_EQ(p.rest, " x");
}

}  // namespace
}  // namespace morvane::layout::test
