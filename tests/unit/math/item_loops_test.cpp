// The item loops of groups, environments and formulas read plain elements a
// cheaper way when no errors are recorded; both ways must build the same tree
// (positions included) and leave the same input.
#include <gtest/gtest.h>

#include "grammar_cases.hpp"

namespace morvane::math {
namespace {

struct LoopCase {
  const char* name;
  std::string input;
  std::string rest;  // after the element; empty where an unclosed opener falls back (not compared)
};
void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }
class ItemLoop : public testing::TestWithParam<LoopCase> {};

TEST_P(ItemLoop, ReadsPlainElementsAlikeInBothModes) {
  const LoopCase& c = GetParam();
  // parseBoth compares the outcome, the tree with positions and the rest.
  auto p = test::texElement(c.input);
  ASSERT_TRUE(p.ok) << p.error;
  if (!c.rest.empty()) {
    EXPECT_EQ(p.rest, c.rest);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ItemLoop,
    testing::Values(LoopCase{"group_words", "{ab c1, d.\te}x", "x"},
                    LoopCase{"group_space_before_close", "{ab }x", "x"},
                    LoopCase{"group_line_end_and_tilde", "{a\nb~c}x", "x"}, LoopCase{"group_nested", "{a{b c}d}x", "x"},
                    LoopCase{"group_space_at_end", "{a ", ""}, LoopCase{"group_unclosed_inside_closed", "{{a b}x", ""},
                    LoopCase{"environment_words", "\\begin{quote}a b, 3.\\end{quote}x", "x"},
                    LoopCase{"environment_space_before_end", "\\begin{quote}a \\end{quote}x", "x"},
                    LoopCase{"environment_formula_inside", "\\begin{quote}a $b c$ d\\end{quote}x", "x"},
                    LoopCase{"environment_unclosed", "\\begin{quote}a b", ""},
                    LoopCase{"dollar_formula", "$a+b = c'$x", "x"}, LoopCase{"dollar_space_before_close", "$a $x", "x"},
                    LoopCase{"dollar_unclosed", "$a b", ""}, LoopCase{"display_bracket", "\\[a, b ]\\]x", "x"},
                    LoopCase{"paren_formula_brace_group", "\\(a{b }c\\)x", "x"},
                    LoopCase{"math_environment", "\\begin{align}a &= b\\\\ c \\end{align}x", "x"},
                    LoopCase{"math_environment_unclosed", "\\begin{align}a b", ""}),
    test::caseName);

}  // namespace
}  // namespace morvane::math
