#include <gtest/gtest.h>

#include <string>

#include "combinators/env.hpp"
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

}  // namespace
}  // namespace morvane
