#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <tuple>

#include "combinators/env.hpp"
#include "combinators/primitives.hpp"
#include "combinators/remembered_loop.hpp"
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

// The end texts that can begin at a place, after blanks: every place where
// an end test could match has its bit; a clear bit means the text is absent.
struct EndTextsCase {
  const char* name;
  const char* text;
  std::uint64_t bits;
};
void PrintTo(const EndTextsCase& c, std::ostream* os) { *os << c.name; }
class EndTextsAt : public testing::TestWithParam<EndTextsCase> {};

TEST_P(EndTextsAt, NamesTheEndTextsThatCanBeginThere) {
  Arena arena;
  const std::u32string text = fromLatin1(GetParam().text);
  EXPECT_EQ(endtexts::at(Input::document(text, arena)), GetParam().bits);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EndTextsAt,
    testing::Values(EndTextsCase{"letter", "a}", 0}, EndTextsCase{"brace_after_blanks", " \t\n }", endtexts::kBrace},
                    EndTextsCase{"brace_after_a_comment", "%}\n}", endtexts::kBrace},
                    EndTextsCase{"brace_after_a_blank_line", " \n\n}", endtexts::kBrace},
                    EndTextsCase{"bracket_after_a_tie", "~]", endtexts::kBracket},
                    EndTextsCase{"dollars", "$$", endtexts::kDollar},
                    EndTextsCase{"display_close", "\\]", endtexts::kDisplayClose},
                    EndTextsCase{"inline_close", "\\)", endtexts::kInlineClose},
                    EndTextsCase{"fi", "\\fi", endtexts::kFi}, EndTextsCase{"longer_word", "\\fifty", endtexts::kFi},
                    EndTextsCase{"else_or", " \\else", endtexts::kElse}, EndTextsCase{"or", "\\or", endtexts::kOr},
                    EndTextsCase{"other_word", "\\foo}", 0},
                    EndTextsCase{"longer_or", "\\order", endtexts::kOr},
                    EndTextsCase{"else_cut_short", "\\els}", 0}, EndTextsCase{"end_cut_short", "\\en", 0},
                    EndTextsCase{"first_letter_only", "\\f", 0},
                    EndTextsCase{"end_name", "\\end{abc}", endtexts::endName(U"abc")},
                    EndTextsCase{"end_name_spaced", "\\end %\n { abc }", endtexts::endName(U"abc")},
                    EndTextsCase{"end_name_with_a_comment", "\\end{%\nabc}", endtexts::kNames},
                    EndTextsCase{"end_without_brace", "\\end x", 0},
                    EndTextsCase{"longer_word_than_end", "\\endgroup{abc}", 0},
                    EndTextsCase{"end_never_closed", "\\end{abc", endtexts::kNames},
                    EndTextsCase{"end_of_input", "", 0}),
    test::caseName);

// A loop's own end texts, from its kind and tag, meet the places' bits.
TEST(LoopEndTexts, ByKindAndTag) {
  EXPECT_EQ(loopEndTexts(MemoReader::BraceItemsTex, {}), endtexts::kBrace);
  EXPECT_EQ(loopEndTexts(MemoReader::OptionalItemsMath, {}), endtexts::kBracket);
  EXPECT_EQ(loopEndTexts(MemoReader::EnvironmentItemsTex, U"abc"), endtexts::endName(U"abc"));
  EXPECT_EQ(loopEndTexts(MemoReader::MathEnvironmentItems, U"align"), endtexts::endName(U"align"));
  EXPECT_EQ(loopEndTexts(MemoReader::FormulaItems, U"$$"), endtexts::kDollar);
  EXPECT_EQ(loopEndTexts(MemoReader::FormulaItems, U"\\)"), endtexts::kInlineClose);
  EXPECT_EQ(loopEndTexts(MemoReader::DelimitedItems, U"."), 0u);
  EXPECT_NE(endtexts::endName(U"abc") & endtexts::kNames, 0u);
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
  ASSERT_NE(quiet.memo.findLoop(itemReaderOf(MemoReader::BraceItemsTex), first), FailureMemo::kNoRecord);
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

// Loops inside the items of a loop: loops of both kinds read their items
// with one reader, so the records of each serve the other, and the stack of
// places is left as it was.
int itemsRead = 0;
Reply<Unit> itemsUpToClose(const Cursor& at, Env& env, MemoReader key, char32_t close);
Reply<char32_t> itemOrBracket(const Cursor& at, Env& env) {
  ++itemsRead;
  auto a = charReader(at, env, U'a');
  if (a.ok || a.consumed) return a;
  auto open = charReader(at, env, U'[');
  if (!open.ok) return open;
  auto inner = itemsUpToClose(open.next, env, MemoReader::BracketItemsTex, U']');
  if (!inner.ok) return fail<char32_t>(inner.error, true);
  return succeed(inner.next, U'[', true, inner.error);
}
Reply<Unit> itemsUpToClose(const Cursor& at, Env& env, MemoReader key, char32_t close) {
  return rememberedManyTillFold(
      at, env, key, [&](const Cursor& c) { return itemOrBracket(c, env); },
      [&](const Cursor& c) { return charReader(c, env, close); }, [](char32_t) {}, {});
}

TEST(RememberedLoops, LoopsOfOneItemReaderShareTheirRecords) {
  Arena arena;
  Env env{arena};
  env.errors.setOn(false);
  const std::u32string doc = U"a[aa";
  std::vector<Cursor> at{Cursor{Input::document(doc, arena), initialState()}};
  for (int i = 0; i < 3; ++i) at.push_back(Cursor{at.back().input.next(), at.back().state});
  ASSERT_FALSE(itemsUpToClose(at[0], env, MemoReader::BraceItemsTex, U'}').ok);
  EXPECT_TRUE(env.loopPlaces.empty());
  // Neither "}" nor "]" comes up after the places where the loops began: a
  // loop of the other kind fails there at once, as it would after reading.
  for (const auto& [place, key, consumed] : {std::tuple{0, MemoReader::BracketItemsTex, true},
                                             std::tuple{2, MemoReader::BraceItemsTex, true}}) {
    itemsRead = 0;
    const auto again = itemsUpToClose(at[place], env, key, key == MemoReader::BraceItemsTex ? U'}' : U']');
    EXPECT_FALSE(again.ok) << place;
    EXPECT_EQ(again.consumed, consumed) << place;
    EXPECT_EQ(itemsRead, 0) << place;
  }
}

// Records dropped behind the reading while loops run: the numbers of the
// records those loops passed follow the records kept.
TEST(RememberedLoops, DroppingRecordsRenumbersThoseRunningLoopsPassed) {
  Arena arena;
  Env env{arena};
  env.errors.setOn(false);
  const std::u32string doc(5000, U'a');
  std::vector<Cursor> at{Cursor{Input::document(doc, arena), initialState()}};
  for (std::size_t i = 1; i < doc.size(); ++i) at.push_back(Cursor{at.back().input.next(), at.back().state});
  const MemoReader reader = itemReaderOf(MemoReader::BraceItemsTex);
  for (const Cursor& c : at) env.memo.recordLoop(reader, c, FailureMemo::LoopFailure{0, {1}, true});
  ValueStack<std::uint32_t> passed;
  passed.push_back(env.memo.findLoop(reader, at[10]));
  passed.push_back(env.memo.findLoop(reader, at[4000]));
  env.memo.dropUnreachable(at[2500].input, passed);
  ASSERT_LT(env.memo.loopRecords(), doc.size());
  EXPECT_EQ(env.memo.findLoop(reader, at[10]), FailureMemo::kNoRecord);
  EXPECT_EQ(passed[0], FailureMemo::kNoRecord);
  EXPECT_EQ(passed[1], env.memo.findLoop(reader, at[4000]));
  EXPECT_NE(passed[1], FailureMemo::kNoRecord);
}

// The facts of a loop with a long tag (an environment's name that runs to a
// far "}") depend on the tag's characters alone, wherever they lie: the names
// of many openers that end at the same brace are suffixes of one text, whose
// hashes are kept from one to the next.
TEST(LoopFacts, LongTagsByTheirCharacters) {
  std::u32string text;
  for (std::size_t i = 0; i < 700; ++i) text.push_back(char32_t(U'a' + (i * 7 + i / 13) % 26));
  const TextView all(text);
  const auto expected = [](TextView tag) {
    const std::u32string copy(tag);  // the same characters elsewhere
    return loopFactsOf(MemoReader::EnvironmentItemsTex, copy);
  };
  LoopFactsCache cache;
  // Longest first, then shorter ones, then longer ones again; a tag that ends
  // elsewhere, and one with as many characters but another first one.
  for (std::size_t from : {0, 100, 400, 300, 444, 50}) {
    const TextView tag = all.substr(from);
    SCOPED_TRACE(from);
    const LoopFacts facts = cache.of(MemoReader::EnvironmentItemsTex, tag);
    EXPECT_EQ(facts.maker, expected(tag).maker);
    EXPECT_EQ(facts.ownEnd, endtexts::kNames);
    EXPECT_EQ(facts.reader, expected(tag).reader);
  }
  const TextView cut = all.substr(10, 600);
  EXPECT_EQ(cache.of(MemoReader::EnvironmentItemsTex, cut).maker, expected(cut).maker);
  std::u32string other(all.substr(100));
  other[0] = other[0] == U'a' ? U'b' : U'a';
  EXPECT_NE(cache.of(MemoReader::EnvironmentItemsTex, other).maker,
            cache.of(MemoReader::EnvironmentItemsTex, all.substr(100)).maker);
  // The kind tells loops with the same tag apart.
  EXPECT_NE(cache.of(MemoReader::EnvironmentItemsMath, all).maker, cache.of(MemoReader::EnvironmentItemsTex, all).maker);
}

// A long tag in memory that is given back: another text that comes to lie at
// the same place has facts of its own.
TEST(LoopFacts, LongTagsInMemoryGivenBack) {
  Arena arena;
  LoopFactsCache cache;
  const Arena::Mark mark = arena.mark();
  const Text first = Text::copy(std::u32string(300, U'p'), arena);
  const LoopFacts before = cache.of(MemoReader::EnvironmentItemsTex, first);
  cache.forget(arena, mark);
  arena.release(mark);
  const Text second = Text::copy(std::u32string(300, U'q'), arena);
  ASSERT_EQ(second.data(), first.data());
  const LoopFacts after = cache.of(MemoReader::EnvironmentItemsTex, second);
  EXPECT_NE(after.maker, before.maker);
  EXPECT_EQ(after.maker, loopFactsOf(MemoReader::EnvironmentItemsTex, std::u32string(300, U'q')).maker);
}

}  // namespace
}  // namespace morvane
