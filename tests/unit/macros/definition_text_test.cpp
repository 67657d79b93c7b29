/*
 * Checks two predicates over the parsed parts of a definition: whether a body item ends in \else,
 * and whether the parameters of a parameter text are numbered 1, 2, 3 in order. Both get nodes
 * built from short source strings, so no macro call is read. The last test builds its nodes by
 * hand to place one of another kind among the parameters.
 */
#include "macros/definition_text.hpp"

#include <gtest/gtest.h>

#include "macro_fixture.hpp"
#include "unit/model/node_builder.hpp"

namespace morvane::macros {
namespace {

struct ElseCase {
  const char* name;
  const char* body;  // one definition-text item
  bool notEnding;
};
void PrintTo(const ElseCase& c, std::ostream* os) { *os << c.name; }
class NotEndingWithElse : public testing::TestWithParam<ElseCase> {};

TEST_P(NotEndingWithElse, LooksAtTheEndOfTheText) {
  Arena arena;
  Env env(arena);
  const NodeList items = test::bodyOf(env, GetParam().body);
  // Stops the test before items[0] is read if the body didn't parse as exactly one item; a blank
  // before \else has to belong to that item.
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(notEndingWithElse(*items[0]), GetParam().notEnding);
}

// Only a command named exactly \else at the very end counts: "\elsefoo" is a different name, and
// "{\else}" ends with its brace.
INSTANTIATE_TEST_SUITE_P(Cases, NotEndingWithElse,
                         testing::Values(ElseCase{"else_command", "\\else", false},
                                         ElseCase{"else_after_a_blank", " \\else", false},
                                         ElseCase{"longer_name", "\\elsefoo", true},
                                         ElseCase{"else_inside_braces", "{\\else}", true},
                                         ElseCase{"letter", "e", true}),
                         test::caseName);

struct OrderCase {
  const char* name;
  const char* parameters;  // the notation of parametersOf
  bool inOrder;
};
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }
class DefParametersInOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(DefParametersInOrder, AcceptsOneTwoThree) {
  Arena arena;
  Env env(arena);
  // Zero is the number before the first parameter, so the walk expects 1 next. For "#1#3" it
  // accepts 1, then wants 2 and meets 3.
  EXPECT_EQ(defParametersInOrder(0, test::parametersOf(env, GetParam().parameters)), GetParam().inOrder);
}

INSTANTIATE_TEST_SUITE_P(Cases, DefParametersInOrder,
                         testing::Values(OrderCase{"empty", "", true}, OrderCase{"one_two", "#1#2", true},
                                         OrderCase{"delimited", "#1.#2", true},
                                         OrderCase{"hash_brace_last", "#1#{", true},
                                         OrderCase{"hash_brace_alone", "#{", true},
                                         OrderCase{"starts_at_two", "#2", false}, OrderCase{"repeated", "#1#1", false},
                                         OrderCase{"gap", "#1#3", false}, OrderCase{"zero_before_more", "#0x", false},
                                         OrderCase{"zero_before_parameter", "#1#0#2", false}),
                         test::caseName);

// The answer depends on which node comes first. The token ends the walk with success before the 2
// is looked at, while a leading 2 fails at once because 1 was expected.
TEST(DefParametersInOrder, OtherKindEndsTheWalk) {
  test::NodeBuilder n;
  const Tex* other = texToken(n.arena, {1, 1}, {1, 1}, n.t(U"x"), Text());
  const Tex* two = makeDefArgExp(n.arena, {1, 1}, {1, 1}, 2);
  EXPECT_TRUE(defParametersInOrder(0, n.list({other, two})));
  EXPECT_FALSE(defParametersInOrder(0, n.list({two, other})));
}

}  // namespace
}  // namespace morvane::macros
