#include <gtest/gtest.h>

#include <string>

#include "combinators/env.hpp"
#include "model/tex_state.hpp"

namespace morvane {
namespace {

// Groups at "a" and "b" of one document; a reply is told by its node.
class ArgumentMemoTest : public testing::Test {
 protected:
  Reply<const Tex*> replyAt(const Cursor& next) {
    return succeed(next, texToken(arena, {}, {}, Text::single(U'g', arena), Text()), true, ParseError{});
  }
  Arena arena;
  ArgumentMemo memo;
  std::u32string doc = U"ab";
  Cursor a{Input::document(doc, arena), initialState()};
  Cursor b{a.input.next(), initialState()};
};

TEST_F(ArgumentMemoTest, OnlyTheGroupsOfAFailedLevelAreHandedBack) {
  const auto group = replyAt(b);
  memo.log(a, Mode::Tex, group, 3);
  EXPECT_EQ(memo.find(a, Mode::Tex, 3), nullptr);  // logged, not kept yet
  const std::size_t inner = memo.mark();
  memo.log(b, Mode::Tex, replyAt(b), 3);
  memo.dropSince(inner);  // a level inside read its command: its groups are in its node
  memo.keepSince(0);      // the level around it failed
  const Reply<const Tex*>* kept = memo.find(a, Mode::Tex, 3);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->value, group.value);
  EXPECT_TRUE(kept->next.input.sameAs(b.input));
  EXPECT_EQ(memo.find(b, Mode::Tex, 3), nullptr);
}

TEST_F(ArgumentMemoTest, AReplyIsHandedBackOnlyWhereItWasRead) {
  memo.log(a, Mode::Tex, replyAt(b), 3);
  memo.keepSince(0);
  EXPECT_NE(memo.find(a, Mode::Tex, 2), nullptr);
  EXPECT_EQ(memo.find(a, Mode::Tex, 4), nullptr);   // deeper than it came: the nesting stop may come
  EXPECT_EQ(memo.find(a, Mode::Math, 3), nullptr);  // another mode
  const Cursor defined{a.input, a.state.withMacro(Text::copy(U"\\x", arena), emptyNode(), arena)};
  EXPECT_EQ(memo.find(defined, Mode::Tex, 3), nullptr);  // another state
  const Cursor moved{a.input.pushFront(U"X", false, arena).next(), a.state};
  ASSERT_TRUE(moved.input.segment() == a.input.segment() && moved.input.offset() == a.input.offset());
  EXPECT_EQ(memo.find(moved, Mode::Tex, 3), nullptr);  // the same text at another column
  memo.clear();
  EXPECT_EQ(memo.find(a, Mode::Tex, 3), nullptr);
}

}  // namespace
}  // namespace morvane
