// What the caches keep under a state is not found under a later state that
// a table version made in memory given back in the meantime: the later
// version takes the address of the earlier one, not its number. Nor is what
// they keep at a segment found at a later segment made at its address.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "combinators/env.hpp"
#include "model/command_names.hpp"
#include "model/name_index.hpp"
#include "model/tex_state.hpp"
#include "test_kinds.hpp"

namespace morvane {
namespace {

class CacheKeysTest : public testing::Test {
 protected:
  // `first` is made after a mark, all else before it.
  void SetUp() override {
    mark = arena.mark();
    first = base.withMacro(name, emptyNodeZero(), arena);
    firstAddress = first.macroState.identity();
  }
  /// Gives back `first`'s memory and makes the state with \x defined
  /// otherwise, which takes `first`'s address.
  TexState second() {
    arena.release(mark);
    const TexState s = base.withMacro(name, emptyNodeOne(), arena);
    EXPECT_EQ(s.macroState.identity(), firstAddress);
    return s;
  }
  Arena arena;
  Env env{arena};
  const TexState base = initialState();
  const Text name = Text::copy(U"\\x", arena);
  const Text defined = Text::copy(U"\\y", arena);
  const std::u32string text = U"\\x";
  const Cursor at{Input::document(text, arena), base};
  const Tex* command = makeCommand(arena, {}, {}, name, NodeList{}, Text());
  Arena::Mark mark{};
  TexState first;
  const void* firstAddress = nullptr;
};

TEST_F(CacheKeysTest, TheReadingMemo) {
  const int reading = 0;
  const ReadingMemo::Place place{at.input.segmentId(), 0, {}, 0};
  env.readings.record(test::kReader, place, first, &reading);
  EXPECT_EQ(env.readings.find(test::kReader, place, second()), nullptr);
}

TEST_F(CacheKeysTest, TheDefinitionCache) {
  env.definitions.record(first, defined, hashName(defined), emptyNode(), base);
  EXPECT_EQ(env.definitions.find(second(), defined, hashName(defined), *emptyNode()), nullptr);
}

TEST_F(CacheKeysTest, TheMeaningOfTheLastControlSequence) {
  env.lastControlSequence.segment = at.input.segmentId();
  env.lastControlSequence.reply = succeed(at, command, true, ParseError{});
  EXPECT_EQ(env.meaningOf(first, command), emptyNodeZero());
  EXPECT_EQ(env.meaningOf(second(), command), emptyNodeOne());
}

// The node of the last control sequence read was made in an element's
// memory, given back since; a command node made later at its address names
// another command, whose meaning is looked up.
TEST(CacheKeys, TheMeaningOfTheLastControlSequenceOnceItsNodeIsGivenBack) {
  Arena arena;
  Env env{arena};
  env.errors.setOn(false);
  const Text x = Text::copy(U"\\x", arena);
  const Text y = Text::copy(U"\\y", arena);
  const TexState state = initialState().withMacro(x, emptyNodeZero(), arena).withMacro(y, emptyNodeOne(), arena);
  const std::u32string doc = U"\\x";
  const Cursor at{Input::document(doc, arena), state};
  env.beginElement();
  const Tex* first = makeCommand(arena, {}, {}, x, NodeList{}, Text());
  // As the reader of control sequences keeps it.
  ControlSequenceCache& last = env.lastControlSequence;
  last.segment = at.input.segmentId();
  last.reply = succeed(at, first, true, ParseError{});
  last.element = env.memoryElement();
  ASSERT_EQ(env.meaningOf(state, first), emptyNodeZero());
  env.endElement(at);
  ASSERT_TRUE(env.openElements.empty());
  const Tex* second = makeCommand(arena, {}, {}, y, NodeList{}, Text());
  ASSERT_EQ(second, first);
  EXPECT_EQ(env.meaningOf(state, second), emptyNodeOne());
}

TEST_F(CacheKeysTest, TheFailureMemo) {
  env.errors.setOn(false);
  env.memo.record(test::kReader, Cursor{at.input, first}, ParseError{}, true);
  env.memo.recordLoop(test::kItems, Cursor{at.input, first}, FailureMemo::LoopFailure{});
  const TexState later = second();
  EXPECT_EQ(env.memo.find(test::kReader, Cursor{at.input, later}), nullptr);
  EXPECT_EQ(env.memo.findLoop(test::kItems, Cursor{at.input, later}), FailureMemo::kNoRecord);
}

TEST_F(CacheKeysTest, TheMeaningOfACommandName) {
  const CommandName record{name, PersistentMap::hashOf(name.view())};
  EXPECT_EQ(record.meaningIn(first.macroState), emptyNodeZero());
  EXPECT_EQ(record.meaningIn(second().macroState), emptyNodeOne());
}

// The count of a place left in memory given back is not taken for that of
// new text at the same address: the place's segment has an id of its own.
TEST(CacheKeys, TheRewriteBoundsPlaces) {
  Arena arena;
  RewriteBound bound;
  const std::u32string doc = U"a";
  const Input document = Input::document(doc, arena);
  const Arena::Mark mark = arena.mark();
  const Input first = document.pushFront(Text::copy(U"b", arena).view(), true, arena);
  for (std::uint64_t i = 0; i < RewriteBound::kMaxRewrites; ++i) bound.count(first.documentAnchor(), 1);
  bound.count(document.documentAnchor(), 1);  // leaves the place, at its bound
  arena.release(mark);
  const Input second = document.pushFront(Text::copy(U"c", arena).view(), true, arena);
  ASSERT_EQ(second.segment(), first.segment());
  EXPECT_NO_THROW(bound.count(second.documentAnchor(), 1));
}

// A failure recorded at a segment given back is not found at a new segment
// over other text at the same address.
TEST(CacheKeys, TheFailureMemosPlaces) {
  Arena arena;
  Env env{arena};
  env.errors.setOn(false);
  const std::u32string doc = U"a";
  const Input document = Input::document(doc, arena);
  const TexState state = initialState();
  const Arena::Mark mark = arena.mark();
  const Cursor first{document.pushFront(Text::copy(U"{b", arena).view(), false, arena), state};
  const Segment* firstSegment = first.input.segment();
  env.memo.record(test::kReader, first, ParseError{}, true);
  env.memo.recordLoop(test::kItems, first, FailureMemo::LoopFailure{});
  arena.release(mark);
  const Cursor second{document.pushFront(Text::copy(U"{c", arena).view(), false, arena), state};
  ASSERT_EQ(second.input.segment(), firstSegment);
  EXPECT_EQ(env.memo.find(test::kReader, second), nullptr);
  EXPECT_EQ(env.memo.findLoop(test::kItems, second), FailureMemo::kNoRecord);
}

// The groups kept after a failed reading at a segment given back are not
// taken for groups at a new segment over other text at the same address.
TEST(CacheKeys, TheGroupsOfAFailedReading) {
  Arena arena;
  Env env{arena};
  const std::u32string doc = U"a";
  const Input document = Input::document(doc, arena);
  const TexState state = initialState();
  const Arena::Mark mark = arena.mark();
  const auto groupAt = [&](const char32_t* text) {
    const Cursor at{document.pushFront(Text::copy(text, arena).view(), false, arena), state};
    return std::pair{at, succeed(at, texToken(arena, {}, {}, Text::copy(text, arena), Text()), true, ParseError{})};
  };
  const auto [first, group] = groupAt(U"{b}");
  {
    ArgumentMemo::Reading reading(env.arguments, true);
    env.arguments.log(test::kReader, first, 0, group, 0);
    reading.failed();
  }
  ASSERT_NE(env.arguments.find(test::kReader, first, 0, 0), nullptr);
  const Segment* firstSegment = first.input.segment();
  arena.release(mark);
  const Cursor second = groupAt(U"{c}").first;
  ASSERT_EQ(second.input.segment(), firstSegment);
  EXPECT_EQ(env.arguments.find(test::kReader, second, 0, 0), nullptr);
}

// A text made of a part of a noted text given back is not taken for one made
// of the same part of a new noted text in the same region.
TEST(CacheKeys, TheTextsMadeOfNotedText) {
  Arena arena;
  const ElementMemory elements;
  MadeTexts made{elements};
  const Arena::Mark mark = arena.mark();
  const auto noteOver = [&arena](const char32_t* chars) {
    const Text text = Text::copy(chars, arena);
    return arena.make<TextNote>(TextNote{newTextId(), text.data(), text.data() + text.size()});
  };
  const auto partsOf = [](const TextNote& note) {
    return MadeTexts::Parts::around(note, TextView(note.roomBegin, 2), U"a", U"b", 1);
  };
  const TextNote* first = noteOver(U"xy");
  const int text = 0;
  made.add(partsOf(*first), &text);
  ASSERT_EQ(made.find(partsOf(*first)), &text);
  const char32_t* region = first->roomBegin;
  arena.release(mark);
  const TextNote* second = noteOver(U"zw");
  ASSERT_EQ(second->roomBegin, region);
  EXPECT_EQ(made.find(partsOf(*second)), nullptr);
}

// What an element keeps in the memos, in its own memory, at text that lives
// on after it (the document, a note made before it): once the element's
// memory is given back, the record is not taken.
class GivenBackTest : public testing::Test {
 protected:
  GivenBackTest() { env.errors.setOn(false); }
  /// A node in the memory of the element open now.
  const Tex* node() { return texToken(arena, {}, {}, Text::copy(U"g", arena), Text()); }
  Arena arena;
  Env env{arena};
  const std::u32string doc = U"{b}";
  const Cursor at{Input::document(doc, arena), initialState()};
  const ReadingMemo::Place place{at.input.segmentId(), 0, {}, 0};
};

TEST_F(GivenBackTest, AReading) {
  env.beginElement();
  env.readings.record(test::kReader, place, at.state, node());
  env.endElement(at);
  ASSERT_TRUE(env.openElements.empty());
  EXPECT_EQ(env.readings.find(test::kReader, place, at.state), nullptr);
  // Kept there again, by a later element, it is taken.
  env.beginElement();
  const Tex* again = node();
  env.readings.record(test::kReader, place, at.state, again);
  EXPECT_EQ(env.readings.find(test::kReader, place, at.state), again);
}

TEST_F(GivenBackTest, ATextMadeOfAPartOfANoteMadeBefore) {
  const Text noted = Text::copy(U"xy", arena);
  const TextNote note{newTextId(), noted.data(), noted.data() + noted.size()};
  const auto partsOf = [&note](TextView before, TextView after) {
    return MadeTexts::Parts::around(note, TextView(note.roomBegin, 2), before, after, 1);
  };
  env.beginElement();
  const Text made = Text::copy(U"axyb", arena);
  env.made.add(partsOf(made.view().substr(0, 1), made.view().substr(3)), made.data());
  ASSERT_EQ(env.made.find(partsOf(U"a", U"b")), made.data());
  env.endElement(at);
  ASSERT_TRUE(env.openElements.empty());
  EXPECT_EQ(env.made.find(partsOf(U"a", U"b")), nullptr);
}

// A reading that began before the element fails after it: the groups logged
// in the element are not kept.
TEST_F(GivenBackTest, TheGroupsOfAReadingThatOutlivesTheElement) {
  ArgumentMemo::Reading reading(env.arguments, true);
  env.beginElement();
  env.arguments.log(test::kReader, at, 0, succeed(Cursor{at.input.next(), at.state}, node(), true, ParseError{}), 0);
  env.endElement(at);
  ASSERT_TRUE(env.openElements.empty());
  reading.failed();
  EXPECT_EQ(env.arguments.find(test::kReader, at, 0, 0), nullptr);
}

// The memory of elements kept for good lives on; that of an element given
// back does not.
TEST(ElementMemory, ElementsGivenBackAndKeptForGood) {
  ElementMemory elements;
  EXPECT_TRUE(elements.lives(elements.innermost()));  // before any element: for good
  const std::uint64_t first = elements.begin();
  const std::uint64_t inner = elements.begin();
  elements.end();
  const std::uint64_t second = elements.begin();
  elements.keepOpen();
  const std::uint64_t third = elements.begin();
  const std::uint64_t fourth = elements.begin();
  elements.end();
  const struct {
    std::uint64_t element;
    bool lives;
  } cases[] = {{0, true}, {first, true}, {inner, false}, {second, true}, {third, true}, {fourth, false}};
  for (const auto& c : cases) EXPECT_EQ(elements.lives(c.element), c.lives) << c.element;
  EXPECT_EQ(elements.innermost(), third);
}

// Elements begun, given back and kept in a drawn order: lives() against the
// elements whose memory is still handed out.
TEST(ElementMemory, LivesAsTheElementsHandedOut) {
  for (std::uint64_t seed = 1; seed <= 300; ++seed) {
    std::uint64_t draw = seed * 0x9E3779B97F4A7C15ULL;
    const auto below = [&draw](std::uint64_t n) {
      draw = draw * 6364136223846793005ULL + 1442695040888963407ULL;
      return (draw >> 33) % n;
    };
    ElementMemory elements;
    std::vector<std::uint64_t> open;
    std::set<std::uint64_t> handedOut{0};
    std::uint64_t begun = 0;
    for (int step = 0; step < 60; ++step) {
      const std::uint64_t op = below(5);
      if (op <= 1) {
        begun = elements.begin();
        open.push_back(begun);
        handedOut.insert(begun);
      } else if (op <= 3 && !open.empty()) {
        elements.end();
        handedOut.erase(open.back());
        open.pop_back();
      } else if (op == 4) {
        elements.keepOpen();
        open.clear();
      }
      for (std::uint64_t e = 0; e <= begun + 1; ++e)
        ASSERT_EQ(elements.lives(e), handedOut.count(e) == 1)
            << "seed " << seed << " step " << step << " element " << e;
    }
  }
}

// What the text index keeps of a segment given back is not taken for a new
// segment at the same address over other characters at the same addresses.
TEST(CacheKeys, TheTextIndex) {
  Arena arena;
  TextIndex index;
  const Arena::Mark mark = arena.mark();
  const auto inputWithBracketAt = [&arena](std::size_t at) {
    std::u32string text(1000, U'a');
    text.replace(at, 4, U"]end");
    return Input::document(Text::copy(text, arena).view(), arena);
  };
  const Input first = inputWithBracketAt(900);
  const Segment* firstSegment = first.segment();
  const char32_t* firstData = first.segmentRest().data();
  EXPECT_EQ(index.search(first, U']').at.offset(), 900u);
  EXPECT_EQ(index.search(first, U"]end").at.offset(), 900u);
  arena.release(mark);
  const Input second = inputWithBracketAt(500);
  ASSERT_EQ(second.segment(), firstSegment);
  ASSERT_EQ(second.segmentRest().data(), firstData);
  EXPECT_EQ(index.search(second, U']').at.offset(), 500u);
  EXPECT_EQ(index.search(second, U"]end").at.offset(), 500u);
}

}  // namespace
}  // namespace morvane
