/*
 * Checks two lookup tables that hand back stored pointers: one keyed by a reader, a place in a
 * text and a TeX state, the other by the parts a text was made from. Each test records under one
 * key, then changes one part of the key at a time and expects null. Results are compared by
 * address, so the ints stand in for real readings and texts. Both tables are cut back by entry
 * count with truncate.
 */
#include <gtest/gtest.h>

#include <string>

#include "combinators/env.hpp"
#include "model/tex_state.hpp"

namespace morvane {
namespace {

TEST(ReadingMemo, FindsAReadingByReaderPlaceAndState) {
  Arena arena;
  ReadingMemo memo;
  const std::u32string text = U"abc";
  const TexState state = initialState();
  const TexState other = state.withMacro(Text::copy(U"\\x", arena), emptyNode(), arena);
  const int first = 1;
  const int second = 2;
  memo.record(MemoReader::ArgumentItemsTex, ReadingMemo::Place{text.data()}, state, &first);
  memo.record(MemoReader::ArgumentItemsTex, ReadingMemo::Place{text.data()}, state, &second);  // the earlier one stays
  EXPECT_EQ(memo.find(MemoReader::ArgumentItemsTex, ReadingMemo::Place{text.data()}, state), &first);
  EXPECT_EQ(memo.find(MemoReader::ArgumentItemsMath, ReadingMemo::Place{text.data()}, state), nullptr);
  EXPECT_EQ(memo.find(MemoReader::ArgumentItemsTex, ReadingMemo::Place{text.data() + 1}, state), nullptr);
  EXPECT_EQ(memo.find(MemoReader::ArgumentItemsTex, ReadingMemo::Place{text.data()}, other), nullptr);
  // The second record under the same key added no entry, and neither did the lookups that failed.
  EXPECT_EQ(memo.size(), 1u);
}

TEST(ReadingMemo, ForgetsTheReadingsKeptAfterAPoint) {
  ReadingMemo memo;
  const std::u32string text = U"abc";
  const TexState state = initialState();
  const int reading = 0;
  memo.record(MemoReader::ArgumentItemsTex, ReadingMemo::Place{text.data()}, state, &reading);
  memo.record(MemoReader::ArgumentItemsTex, ReadingMemo::Place{text.data() + 1}, state, &reading);
  // Entries go in the order they were recorded: a size of 1 keeps the one at offset 0 and drops
  // the one at offset 1.
  memo.truncate(1);
  EXPECT_NE(memo.find(MemoReader::ArgumentItemsTex, ReadingMemo::Place{text.data()}, state), nullptr);
  EXPECT_EQ(memo.find(MemoReader::ArgumentItemsTex, ReadingMemo::Place{text.data() + 1}, state), nullptr);
}

TEST(MadeTexts, TheSamePartsFindWhatWasMade) {
  MadeTexts made;
  const std::u32string inner = U"inner";
  const std::u32string written = U"ab";
  const std::u32string equal = U"ab";  // the same characters, another copy
  const int context = 0;
  const int text = 0;
  made.add(MadeTexts::Parts{inner.data(), inner.size(), written, U"z", &context}, &text);
  EXPECT_EQ(made.find(MadeTexts::Parts{inner.data(), inner.size(), equal, U"z", &context}), &text);
  // Anything that differs is another text: the part, what is written around it, the context.
  EXPECT_EQ(made.find(MadeTexts::Parts{inner.data(), 4, equal, U"z", &context}), nullptr);
  // The same two strings with their sides swapped, so a key that ignored which comes before and
  // which after would wrongly match.
  EXPECT_EQ(made.find(MadeTexts::Parts{inner.data(), inner.size(), U"z", U"ab", &context}), nullptr);
  EXPECT_EQ(made.find(MadeTexts::Parts{inner.data(), inner.size(), equal, U"z", nullptr}), nullptr);
  made.truncate(0);
  EXPECT_EQ(made.find(MadeTexts::Parts{inner.data(), inner.size(), equal, U"z", &context}), nullptr);
}

}  // namespace
}  // namespace morvane
