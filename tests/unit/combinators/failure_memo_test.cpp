#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "combinators/env.hpp"
#include "combinators/primitives.hpp"
#include "combinators/remembered_loop.hpp"
#include "harness.hpp"
#include "model/tex_state.hpp"
#include "reader_outcome.hpp"
#include "test_kinds.hpp"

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
  env.memo.record(test::kReader, direct, ParseError{}, true);
  const auto* known = env.memo.find(test::kReader, shifted);
  ASSERT_NE(known, nullptr);
  EXPECT_TRUE(known->consumed);
  EXPECT_EQ(env.memo.find(test::kOtherReader, shifted), nullptr);
}

TEST_F(FailureMemoTest, WithErrorsTheRememberedErrorKeepsItsPosition) {
  env.errors.setOn(true);
  const Cursor shifted = reachedThroughInsertion();
  env.memo.record(test::kReader, direct, env.noError(direct), false);
  EXPECT_NE(env.memo.find(test::kReader, direct), nullptr);
  EXPECT_EQ(env.memo.find(test::kReader, shifted), nullptr);
  // A failure remembered while errors were off carries no error: never found with errors on.
  env.errors.setOn(false);
  env.memo.record(test::kOtherReader, direct, ParseError{}, true);
  env.errors.setOn(true);
  EXPECT_EQ(env.memo.find(test::kOtherReader, direct), nullptr);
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

const EndTexts& ends() { return test::testGrammar().endTexts; }
constexpr std::uint64_t kNamed = ~std::uint64_t{0} << 6;  // the bits after the six texts that are not named
using test::endTextBit;

TEST_P(EndTextsAt, NamesTheEndTextsThatCanBeginThere) {
  Arena arena;
  const std::u32string text = fromLatin1(GetParam().text);
  const Input in = Input::document(text, arena);
  EXPECT_EQ(ends().at(in), GetParam().bits);
  // The same text read through a piece put in front of it: the place then
  // lies across two texts.
  if (!text.empty()) {
    const Input split = in.next().pushFront(TextView(text).substr(0, 1), false, arena);
    EXPECT_EQ(ends().at(split), GetParam().bits);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EndTextsAt,
    testing::Values(EndTextsCase{"letter", "a}", 0}, EndTextsCase{"brace_after_blanks", " \t\n }", endTextBit(0)},
                    EndTextsCase{"brace_after_a_comment", "%}\n}", endTextBit(0)},
                    EndTextsCase{"brace_after_a_blank_line", " \n\n}", endTextBit(0)},
                    EndTextsCase{"bracket_after_a_tie", "~]", endTextBit(1)},
                    EndTextsCase{"a_text_that_begins_longer_ones", "$$", endTextBit(2)},
                    EndTextsCase{"closer", "\\]", endTextBit(3)},
                    EndTextsCase{"closer_after_a_space", " \\]", endTextBit(3)},
                    EndTextsCase{"word", "\\fi", endTextBit(4)}, EndTextsCase{"longer_word", "\\fifty", endTextBit(4)},
                    EndTextsCase{"word_after_a_space", " \\else", endTextBit(5)},
                    EndTextsCase{"other_word", "\\foo}", 0}, EndTextsCase{"other_closer", "\\)", 0},
                    EndTextsCase{"word_cut_short", "\\els}", 0}, EndTextsCase{"named_cut_short", "\\en", 0},
                    EndTextsCase{"first_letter_only", "\\f", 0}, EndTextsCase{"backslash_only", "\\", 0},
                    EndTextsCase{"beyond_ascii", "\xe9}", 0}, EndTextsCase{"named", "\\end{abc}", ends().name(U"abc")},
                    EndTextsCase{"named_spaced", "\\end %\n { abc }", ends().name(U"abc")},
                    EndTextsCase{"name_with_a_comment", "\\end{%\nabc}", kNamed},
                    EndTextsCase{"named_without_brace", "\\end x", 0},
                    EndTextsCase{"longer_word_than_named", "\\endgroup{abc}", 0},
                    EndTextsCase{"name_never_closed", "\\end{abc", kNamed}, EndTextsCase{"end_of_input", "", 0}),
    test::caseName);

TEST(EndTextsAt, AsTheWholeTextTellsThem) {
  // The quick ways of `at` (one space, blanks within one text, the first
  // characters) against the end texts of the same text read whole, in one
  // text and across two.
  constexpr std::u32string_view kPieces[] = {U" ",     U"\t",    U"\n", U"~",  U"\u00a0", U"%c\n",  U"%",
                                             U"}",     U"]",     U"$",  U"$$", U"\\]",    U"\\fi",  U"\\else",
                                             U"\\end", U"{abc}", U"x",  U"\\", U"\u00e9", U"\\foo", U"\u2000"};
  std::size_t found = 0;
  for (std::uint64_t seed = 1; seed <= 3000; ++seed) {
    const test::GeneratedInput in = test::generatedInput(seed, kPieces, 8);
    const std::u32string text = in.inserted + in.document;
    const std::uint64_t whole = ends().of(text);
    Arena arena;
    Input at = Input::document(in.document, arena);
    if (!in.inserted.empty()) at = at.pushFront(in.inserted, false, arena);
    ASSERT_EQ(ends().at(at), whole) << in.shown();
    found += whole != 0;
  }
  EXPECT_GT(found, 300u);
}

TEST(EndTextTable, NamesTakeTheBitsLeftAndNoTableKnowsNone) {
  EXPECT_EQ(ends().names(), kNamed);
  EXPECT_NE(ends().name(U"abc") & kNamed, 0u);
  EXPECT_EQ(ends().name(U" abc "), ends().name(U"abc"));
  EXPECT_EQ(ends().of(U"\\fi"), endTextBit(4));
  Arena arena;
  const std::u32string text = U" }\\end{abc}";
  const EndTexts none;
  EXPECT_EQ(none.at(Input::document(text, arena)), 0u);
  EXPECT_EQ(none.name(U"abc"), 0u);
  // Without a named text every bit is one of a text given.
  const EndText closers[] = {{U"}"}};
  const EndTexts unnamed({closers});
  EXPECT_EQ(unnamed.names(), 0u);
  EXPECT_EQ(unnamed.at(Input::document(text, arena)), endTextBit(0));
}

TEST(EndTextTable, TextsThatCannotBeToldApartAreRefused) {
  const EndText nonAscii[] = {{U"\u00e9t\u00e9"}};
  const EndText shortNamed[] = {{U"x", true}};
  const EndText empty[] = {{U""}};
  const EndText blank[] = {{U"~x"}};
  EXPECT_THROW((void)EndTexts({nonAscii}), std::invalid_argument);
  EXPECT_THROW((void)EndTexts({shortNamed}), std::invalid_argument);
  EXPECT_THROW((void)EndTexts({empty}), std::invalid_argument);
  EXPECT_THROW((void)EndTexts({blank}), std::invalid_argument);
  const EndText many[] = {{U"a"}, {U"b"}, {U"c"}, {U"d"}, {U"e"}, {U"f"}, {U"g"}, {U"h"}, {U"i"}};
  EXPECT_THROW((void)EndTexts({many, many}), std::length_error);
}

// A loop's own end texts, from its kind and tag, meet the places' bits.
TEST(LoopFacts, OwnEndByKindAndTag) {
  using test::kTestKinds;
  const LoopKind named{kTestKinds[5], test::kItems, LoopEnd::NameTag};
  const LoopKind tagged{kTestKinds[6], test::kItems, LoopEnd::Tag};
  const LoopKind unknown{kTestKinds[7], test::kItems};
  const LoopKind notGiven{kTestKinds[7], test::kItems, LoopEnd::Text, U"\\or"};
  EXPECT_EQ(loopFactsOf(test::kBraceLoop, {}, ends()).ownEnd, endTextBit(0));
  EXPECT_EQ(loopFactsOf(named, U"abc", ends()).ownEnd, ends().name(U"abc"));
  EXPECT_EQ(loopFactsOf(tagged, U"$$", ends()).ownEnd, endTextBit(2));
  EXPECT_EQ(loopFactsOf(tagged, U"\\]", ends()).ownEnd, endTextBit(3));
  EXPECT_EQ(loopFactsOf(unknown, U".", ends()).ownEnd, 0u);
  EXPECT_EQ(loopFactsOf(notGiven, {}, ends()).ownEnd, 0u);
  EXPECT_EQ(loopFactsOf(test::kBraceLoop, {}, EndTexts()).ownEnd, 0u);
  // Loops of one kind with other tags, and of other kinds, are named apart in the records.
  EXPECT_NE(loopFactsOf(named, U"abc", ends()).maker, loopFactsOf(named, U"abd", ends()).maker);
  EXPECT_NE(loopFactsOf(test::kBraceLoop, {}, ends()).maker, loopFactsOf(test::kBracketLoop, {}, ends()).maker);
  EXPECT_EQ(loopFactsOf(test::kBracketLoop, {}, ends()).reader, test::kItems);
}

static_assert(rangesApart({{0, 4}, {4, 2}, {60, 4}}));
static_assert(!rangesApart({{0, 4}, {3, 2}}));
static_assert(!rangesApart({{3, 2}, {0, 4}}));
static_assert(!rangesApart({{60, 5}}));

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
  return rememberedManyTillFold(at, env, test::kBraceLoop, item, end, [](char32_t) {});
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
  ASSERT_NE(quiet.memo.findLoop(test::kBraceLoop.itemReader, first), FailureMemo::kNoRecord);
  const auto known = aUpToSemicolon(second, quiet, true);
  EXPECT_FALSE(known.ok);
  EXPECT_EQ(known.consumed, c.secondConsumed);
}

INSTANTIATE_TEST_SUITE_P(Cases, RememberedLoop,
                         testing::Values(RememberedCase{"failed_at_once_again", "x", 0, 0, false},
                                         RememberedCase{"from_a_place_before_the_failure", "aax", 0, 1, true},
                                         RememberedCase{"from_the_place_of_the_failure", "aax", 0, 2, false},
                                         RememberedCase{"end_of_input_after_items", "aa", 0, 1, true}),
                         test::caseName);

// Loops inside the items of a loop: loops of both kinds read their items
// with one reader, so the records of each serve the other, and the stack of
// places is left as it was.
int itemsRead = 0;
Reply<Unit> itemsUpToClose(const Cursor& at, Env& env, const LoopKind& key, char32_t close);
Reply<char32_t> itemOrBracket(const Cursor& at, Env& env) {
  ++itemsRead;
  auto a = charReader(at, env, U'a');
  if (a.ok || a.consumed) return a;
  auto open = charReader(at, env, U'[');
  if (!open.ok) return open;
  auto inner = itemsUpToClose(open.next, env, test::kBracketLoop, U']');
  if (!inner.ok) return fail<char32_t>(inner.error, true);
  return succeed(inner.next, U'[', true, inner.error);
}
Reply<Unit> itemsUpToClose(const Cursor& at, Env& env, const LoopKind& key, char32_t close) {
  return rememberedManyTillFold(
      at, env, key, [&](const Cursor& c) { return itemOrBracket(c, env); },
      [&](const Cursor& c) { return charReader(c, env, close); }, [](char32_t) {}, {});
}

TEST(RememberedLoops, LoopsOfOneItemReaderShareTheirRecords) {
  Arena arena;
  Env env{arena};
  env.grammar = &test::testGrammar();
  env.errors.setOn(false);
  const std::u32string doc = U"a[aa";
  std::vector<Cursor> at{Cursor{Input::document(doc, arena), initialState()}};
  for (int i = 0; i < 3; ++i) at.push_back(Cursor{at.back().input.next(), at.back().state});
  ASSERT_FALSE(itemsUpToClose(at[0], env, test::kBraceLoop, U'}').ok);
  EXPECT_TRUE(env.loopPlaces.empty());
  // Neither "}" nor "]" comes up after the places where the loops began: a
  // loop of the other kind fails there at once, as it would after reading.
  for (const auto& [place, key, close] :
       {std::tuple{0, test::kBracketLoop, U']'}, std::tuple{2, test::kBraceLoop, U'}'}}) {
    itemsRead = 0;
    const auto again = itemsUpToClose(at[place], env, key, close);
    EXPECT_FALSE(again.ok) << place;
    EXPECT_TRUE(again.consumed) << place;
    EXPECT_EQ(itemsRead, 0) << place;
  }
}

// The loops' stacks grow by chunks: pushes, shrinks to every kind of size
// (a chunk's end, its start, the middle, nothing) and pushes after them keep
// the values that a plain vector keeps. A value of 2 KB makes chunks of a
// few values, so the walk crosses many of their ends.
TEST(ValueStacks, KeepTheValuesOfAVectorAcrossTheirChunks) {
  struct Big {
    std::uint64_t n;
    std::uint64_t fill[255];
  };
  ValueStack<Big> stack;
  std::vector<std::uint64_t> model;
  std::uint64_t next = 1;
  const auto push = [&](std::size_t k) {
    for (std::size_t i = 0; i < k; ++i, ++next) {
      Big b{};
      b.n = next;
      stack.push_back(b);
      model.push_back(next);
      ASSERT_EQ(stack.back().n, next);
    }
  };
  const auto shrink = [&](std::size_t size) {
    stack.shrinkTo(size);
    model.resize(size);
  };
  const std::size_t rounds[] = {1, 2, 3, 5, 8, 13};
  for (const std::size_t round : rounds) {
    push(round * 7);
    for (const std::size_t size : {model.size() - 1, model.size() / 2, std::size_t{8}, std::size_t{16}, model.size()})
      if (size <= model.size()) {
        shrink(size);
        ASSERT_EQ(stack.size(), model.size());
        if (!model.empty()) {
          ASSERT_EQ(stack.back().n, model.back());
        }
        push(3);
        stack.back().n += 1000;  // back() writes the last value
        model.back() += 1000;
      }
    for (std::size_t i = 0; i < model.size(); ++i) ASSERT_EQ(stack[i].n, model[i]) << "at " << i;
  }
  shrink(0);
  EXPECT_TRUE(stack.empty());
  push(20);
  for (std::size_t i = 0; i < model.size(); ++i) ASSERT_EQ(stack[i].n, model[i]) << "at " << i;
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
  const MemoKind reader = test::kBraceLoop.itemReader;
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
  const LoopKind named{test::kTestKinds[5], test::kItems, LoopEnd::NameTag};
  const LoopKind other{test::kTestKinds[6], test::kItems, LoopEnd::NameTag};
  std::u32string text;
  for (std::size_t i = 0; i < 700; ++i) text.push_back(char32_t(U'a' + (i * 7 + i / 13) % 26));
  const TextView all(text);
  const auto expected = [&](TextView tag) {
    const std::u32string copy(tag);  // the same characters elsewhere
    return loopFactsOf(named, copy, ends());
  };
  LoopFactsCache cache;
  const ElementMemory elements;
  // Longest first, then shorter ones, then longer ones again; a tag that ends
  // elsewhere, and one with as many characters but another first one.
  for (std::size_t from : {0, 100, 400, 300, 444, 50}) {
    const TextView tag = all.substr(from);
    SCOPED_TRACE(from);
    const LoopFacts facts = cache.of(named, tag, ends(), elements);
    EXPECT_EQ(facts.maker, expected(tag).maker);
    EXPECT_EQ(facts.ownEnd, ends().names());
    EXPECT_EQ(facts.reader, expected(tag).reader);
  }
  const TextView cut = all.substr(10, 600);
  EXPECT_EQ(cache.of(named, cut, ends(), elements).maker, expected(cut).maker);
  std::u32string changed(all.substr(100));
  changed[0] = changed[0] == U'a' ? U'b' : U'a';
  EXPECT_NE(cache.of(named, changed, ends(), elements).maker, cache.of(named, all.substr(100), ends(), elements).maker);
  // The kind tells loops with the same tag apart.
  EXPECT_NE(cache.of(other, all, ends(), elements).maker, cache.of(named, all, ends(), elements).maker);
}

// A long tag in the memory of an element that is given back: another text
// that comes to lie at the same place has facts of its own, with nothing
// forgotten by hand.
TEST(LoopFacts, LongTagsInMemoryGivenBack) {
  const LoopKind named{test::kTestKinds[5], test::kItems, LoopEnd::NameTag};
  Arena arena;
  LoopFactsCache cache;
  ElementMemory elements;
  const Arena::Mark mark = arena.mark();
  elements.begin();
  const Text first = Text::copy(std::u32string(300, U'p'), arena);
  const LoopFacts before = cache.of(named, first, ends(), elements);
  elements.end();
  arena.release(mark);
  elements.begin();
  const Text second = Text::copy(std::u32string(300, U'q'), arena);
  ASSERT_EQ(second.data(), first.data());
  const LoopFacts after = cache.of(named, second, ends(), elements);
  EXPECT_NE(after.maker, before.maker);
  EXPECT_EQ(after.maker, loopFactsOf(named, std::u32string(300, U'q'), ends()).maker);
}

}  // namespace
}  // namespace morvane
