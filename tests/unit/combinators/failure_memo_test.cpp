#include <gtest/gtest.h>

#include <string>

#include "combinators/env.hpp"
#include "combinators/primitives.hpp"
#include "harness.hpp"
#include "model/tex_state.hpp"

namespace morvane {
namespace {

// The "b" of "ab" reached two ways: straight from the document, and through
// inserted text that moved its column.
class FailureMemoTest : public testing::Test {
 protected:
  Cursor reachedThroughInsertion() {
    Cursor c = env.rewrite(direct, U"X");
    c.input.advance();
    return c;
  }
  Arena arena;
  Env env{arena};
  std::u32string doc = U"ab";
  Cursor direct{Input::document(doc, arena).next(), initialState()};
};

TEST_F(FailureMemoTest, WithoutErrorsAFailureIsRememberedWhereverItsTextIsReached) {
  env.errors.setOn(false);
  const Cursor shifted = reachedThroughInsertion();
  ASSERT_FALSE(shifted.input.sameAs(direct.input));  // the same text at another column
  env.memo.record(MemoReader::GroupItemTex, direct, ParseError{}, true);
  const auto* known = env.memo.find(MemoReader::GroupItemTex, shifted);
  ASSERT_NE(known, nullptr);
  EXPECT_TRUE(known->consumed);
  EXPECT_EQ(env.memo.find(MemoReader::GroupItemMath, shifted), nullptr);
}

TEST_F(FailureMemoTest, WithErrorsTheRememberedErrorKeepsItsPosition) {
  env.errors.setOn(true);
  const Cursor shifted = reachedThroughInsertion();
  env.memo.record(MemoReader::GroupItemTex, direct, env.noError(direct), false);
  EXPECT_NE(env.memo.find(MemoReader::GroupItemTex, direct), nullptr);
  EXPECT_EQ(env.memo.find(MemoReader::GroupItemTex, shifted), nullptr);
  // A failure remembered while errors were off carries no error: never found with errors on.
  env.errors.setOn(false);
  env.memo.record(MemoReader::GroupItemMath, direct, ParseError{}, true);
  env.errors.setOn(true);
  EXPECT_EQ(env.memo.find(MemoReader::GroupItemMath, direct), nullptr);
}

// "a"s up to ";", remembered: a loop begun where an earlier loop failed fails
// as that loop would, with consumed input exactly when it read an "a" first.
struct RememberedCase {
  const char* name;
  const char* doc;
  int firstFrom;   // where the first loop begins
  int secondFrom;  // where a later loop begins, on a place the first passed
  bool secondConsumed;
};
void PrintTo(const RememberedCase& c, std::ostream* os) { *os << c.name; }
class RememberedLoop : public testing::TestWithParam<RememberedCase> {};

Reply<Unit> aUpToSemicolon(const Cursor& at, Env& env, bool remembered) {
  auto item = [&](const Cursor& c) { return charReader(c, env, U'a'); };
  auto end = [&](const Cursor& c) { return charReader(c, env, U';'); };
  if (!remembered) return manyTillFold(at, env, item, end, [](char32_t) {});
  return rememberedManyTillFold(at, env, MemoReader::BraceItemsTex, item, end, [](char32_t) {});
}

TEST_P(RememberedLoop, FailsAsTheLoopWouldWithErrorsShown) {
  const RememberedCase& c = GetParam();
  const std::u32string doc = fromLatin1(c.doc);
  auto from = [&](Arena& arena, int offset) {
    Input in = Input::document(doc, arena);
    for (int i = 0; i < offset; ++i) in.advance();
    return Cursor{in, initialState()};
  };
  Arena shownArena;
  Env shown{shownArena};
  shown.errors.setOn(true);
  const auto exact = aUpToSemicolon(from(shownArena, c.secondFrom), shown, false);
  ASSERT_FALSE(exact.ok);
  EXPECT_EQ(exact.consumed, c.secondConsumed);

  Arena arena;
  Env quiet{arena};
  quiet.errors.setOn(false);
  const Cursor first = from(arena, c.firstFrom);
  ASSERT_FALSE(aUpToSemicolon(first, quiet, true).ok);
  Cursor second = first;
  for (int i = c.firstFrom; i < c.secondFrom; ++i) second.input.advance();
  ASSERT_NE(quiet.memo.find(MemoReader::BraceItemsTex, second), nullptr);
  const auto known = aUpToSemicolon(second, quiet, true);
  EXPECT_FALSE(known.ok);
  EXPECT_EQ(known.consumed, c.secondConsumed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RememberedLoop,
    testing::Values(RememberedCase{"failed_at_once_again", "x", 0, 0, false},
                    RememberedCase{"from_a_place_before_the_failure", "aax", 0, 1, true},
                    RememberedCase{"from_the_place_of_the_failure", "aax", 0, 2, false},
                    RememberedCase{"end_of_input_after_items", "aa", 0, 1, true}),
    test::caseName);

}  // namespace
}  // namespace morvane
