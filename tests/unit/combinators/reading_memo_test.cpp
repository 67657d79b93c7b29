#include <gtest/gtest.h>

#include <string>

#include "combinators/env.hpp"
#include "model/tex_state.hpp"
#include "test_kinds.hpp"

namespace morvane {
namespace {

TEST(ReadingMemo, KeepsTheFirstReadingAndForgetsThoseKeptAfterAPoint) {
  const ElementMemory elements;
  ReadingMemo memo{elements};
  const TexState state = initialState();
  const int first = 1, second = 2, other = 3;
  const std::uint64_t text = newTextId();
  const ReadingMemo::Place at{text, 4, {1, 5}, 0};
  memo.record(test::kReader, at, state, &first);
  memo.record(test::kReader, at, state, &second);  // an earlier one stays
  EXPECT_EQ(memo.find(test::kReader, at, state), &first);
  EXPECT_EQ(memo.find(test::kOtherReader, at, state), nullptr);
  EXPECT_EQ(memo.find(test::kReader, ReadingMemo::Place{text, 4, {1, 5}, 1}, state), nullptr);
  Arena arena;
  const TexState defined = state.withMacro(Text::copy(U"\\x", arena), emptyNode(), arena);
  EXPECT_EQ(memo.find(test::kReader, at, defined), nullptr);  // another state
  const std::size_t size = memo.size();
  const ReadingMemo::Place later{newTextId(), 0, {}, 0};
  memo.record(test::kReader, later, state, &other);
  memo.truncate(size);
  EXPECT_EQ(memo.find(test::kReader, later, state), nullptr);
  EXPECT_EQ(memo.find(test::kReader, at, state), &first);
}

TEST(MadeTexts, TheSamePartsFindWhatWasMade) {
  const ElementMemory elements;
  MadeTexts made{elements};
  const std::u32string inner = U"inner";
  const std::u32string written = U"ab";
  const std::u32string equal = U"ab";  // the same characters, another copy
  const std::uint64_t context = 7;     // a table's version
  const TextNote note{newTextId(), inner.data(), inner.data() + inner.size()};
  const TextView part = inner;
  const int text = 0;
  made.add(MadeTexts::Parts::around(note, part, written, U"z", context), &text);
  EXPECT_EQ(made.find(MadeTexts::Parts::around(note, part, equal, U"z", context)), &text);
  // Anything that differs is another text: the part, what is written around it, the context.
  EXPECT_EQ(made.find(MadeTexts::Parts::around(note, part.substr(0, 4), equal, U"z", context)), nullptr);
  EXPECT_EQ(made.find(MadeTexts::Parts::around(note, part.substr(1), equal, U"z", context)), nullptr);
  EXPECT_EQ(made.find(MadeTexts::Parts::around(note, part, U"z", U"ab", context)), nullptr);
  EXPECT_EQ(made.find(MadeTexts::Parts::around(note, part, equal, U"z", 8)), nullptr);
  made.truncate(0);
  EXPECT_EQ(made.find(MadeTexts::Parts::around(note, part, equal, U"z", context)), nullptr);
}

// Groups at "a" and "b" of one document; a reply is told by its node.
class ArgumentMemoTest : public testing::Test {
 protected:
  Reply<const Tex*> replyAt(const Cursor& next) {
    return succeed(next, texToken(arena, {}, {}, Text::single(U'g', arena), Text()), true, ParseError{});
  }
  Arena arena;
  ElementMemory elements;
  ReadingMemo readings{elements};
  ArgumentMemo memo{readings, arena};
  std::u32string doc = U"ab";
  Cursor a{Input::document(doc, arena), initialState()};
  Cursor b{a.input.next(), initialState()};
};

constexpr MemoKind kGroup = test::kReader;

TEST_F(ArgumentMemoTest, OnlyTheGroupsOfAFailedReadingAreHandedBack) {
  const auto group = replyAt(b);
  {
    ArgumentMemo::Reading outer(memo, true);
    memo.log(kGroup, a, 0, group, 3);
    EXPECT_EQ(memo.find(kGroup, a, 0, 3), nullptr);  // logged, not kept yet
    {
      ArgumentMemo::Reading inner(memo, false);
      EXPECT_FALSE(memo.logging());  // nothing comes after the inner reading
      memo.log(kGroup, b, 0, replyAt(b), 3);
      inner.succeeded();  // it read its command: its groups are in its node
    }
    EXPECT_TRUE(memo.logging());
    outer.failed();
  }
  EXPECT_FALSE(memo.logging());
  const Reply<const Tex*>* kept = memo.find(kGroup, a, 0, 3);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->value, group.value);
  EXPECT_TRUE(kept->next.input.sameAs(b.input));
  EXPECT_EQ(memo.find(kGroup, b, 0, 3), nullptr);
}

TEST_F(ArgumentMemoTest, AReplyIsHandedBackOnlyWhereItWasRead) {
  {
    ArgumentMemo::Reading reading(memo, true);
    memo.log(kGroup, a, 0, replyAt(b), 3);
    reading.failed();
  }
  EXPECT_NE(memo.find(kGroup, a, 0, 2), nullptr);
  EXPECT_EQ(memo.find(kGroup, a, 0, 4), nullptr);              // deeper than it came: the nesting stop may come
  EXPECT_EQ(memo.find(test::kOtherReader, a, 0, 3), nullptr);  // another reader
  EXPECT_EQ(memo.find(kGroup, a, 2, 3), nullptr);              // the document stream makes other offers
  const Cursor defined{a.input, a.state.withMacro(Text::copy(U"\\x", arena), emptyNode(), arena)};
  EXPECT_EQ(memo.find(kGroup, defined, 0, 3), nullptr);  // another state
  const Cursor moved{a.input.pushFront(U"X", false, arena).next(), a.state};
  ASSERT_TRUE(moved.input.segment() == a.input.segment() && moved.input.offset() == a.input.offset());
  EXPECT_EQ(memo.find(kGroup, moved, 0, 3), nullptr);  // the same text at another column
  readings.truncate(0);                                // the element's memory is given back
  EXPECT_EQ(memo.find(kGroup, a, 0, 3), nullptr);
}

}  // namespace
}  // namespace morvane
