// The modules' item loops and the end texts the conversion's grammar holds:
// a loop whose end is not among them would never be told by the records of
// another loop that it fails.
#include "conditionals/memo_kinds.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "combinators/failure_memo.hpp"
#include "definitions/memo_kinds.hpp"
#include "environments/memo_kinds.hpp"
#include "harness.hpp"
#include "macros/memo_kinds.hpp"
#include "math/memo_kinds.hpp"
#include "parser/memo_kinds.hpp"
#include "pipeline/conversion.hpp"

namespace morvane {
namespace {

struct LoopEndCase {
  const char* name;
  LoopKind loop;
  TextView tag;
  TextView end;    // a place where the loop ends
  TextView other;  // a place where another loop ends, and this one does not
};
void PrintTo(const LoopEndCase& c, std::ostream* os) { *os << c.name; }
class LoopEnds : public testing::TestWithParam<LoopEndCase> {};

TEST_P(LoopEnds, AreEndTextsOfTheGrammar) {
  const LoopEndCase& c = GetParam();
  const EndTexts& ends = pipeline::morvaneGrammar().endTexts;
  const std::uint64_t own = loopFactsOf(c.loop, c.tag, ends).ownEnd;
  ASSERT_NE(own, 0u);
  Arena arena;
  const std::u32string end(c.end), other(c.other);
  EXPECT_NE(ends.at(Input::document(end, arena)) & own, 0u);
  EXPECT_EQ(ends.at(Input::document(other, arena)) & own, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoopEnds,
    testing::Values(LoopEndCase{"brace_group", parser::memo::kBraceItemsMath, {}, U" }", U"]"},
                    LoopEndCase{"bracketed_argument", parser::memo::kBracketItemsTex, {}, U"]", U"}"},
                    LoopEndCase{"argument_group", macros::memo::kArgumentItemsDef, {}, U"}", U"]"},
                    LoopEndCase{"group_contents", macros::memo::kContentsItemsTex, {}, U"}", U"\\fi"},
                    LoopEndCase{"optional_argument", macros::memo::kOptionalItemsMath, {}, U"%\n]", U"}"},
                    LoopEndCase{"definition_body", definitions::memo::kDefinitionBodyItems, {}, U"}", U"$"},
                    LoopEndCase{"display_formula", math::memo::kFormulaItems, U"$$", U"$$", U"\\)"},
                    LoopEndCase{"inline_formula", math::memo::kFormulaItems, U"\\)", U"\\)", U"$"},
                    LoopEndCase{"bracket_formula", math::memo::kFormulaItems, U"\\]", U"\\]", U"\\)"},
                    LoopEndCase{"math_environment", math::memo::kMathEnvironmentItems, U"align", U"\\end{align}",
                                U"\\fi"},
                    LoopEndCase{"environment", environments::memo::kEnvironmentItemsTex, U"abc", U"\\end {abc}", U"}"},
                    LoopEndCase{"conditional_body", conditionals::memo::kFiBodyItemsMath, {}, U"\\fi", U"\\else"}),
    test::caseName);

}  // namespace
}  // namespace morvane
