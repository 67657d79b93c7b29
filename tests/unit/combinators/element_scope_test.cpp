#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "combinators/env.hpp"
#include "harness.hpp"
#include "model/name_index.hpp"
#include "model/tex_state.hpp"
#include "test_kinds.hpp"

namespace morvane {
namespace {

// One top-level element read in a scope: what it allocated is given back when
// nothing that lives on refers to it.
struct Reading {
  Reading() { env.errors.setOn(false); }
  /// Puts `text` in front of the document and reads it: the element's own inserted text.
  Cursor insertAndRead(const Cursor& at, const char32_t* text) {
    Cursor c = env.rewrite(at, Text::copy(text, arena));
    while (c.input.segment() != at.input.segment()) c.input.advance();
    return c;
  }
  /// Keeps `what` as a reading at `at` and as the text made of `text`.
  void keepReadingAndText(const ReadingMemo::Place& at, TextView text, const void* what) {
    env.readings.record(test::kBraceLoop.kind, at, start.state, what);
    env.made.add(MadeTexts::Parts{0, 0, 0, text, {}, 0}, what);
  }
  Arena arena;
  Env env{arena};
  std::u32string doc = U"ab";
  Cursor start{Input::document(doc, arena), initialState()};
};

TEST(ElementScope, AnElementThatLeavesNothingBehindGivesItsMemoryBack) {
  Reading r;
  const std::size_t before = r.arena.reserved();
  r.env.beginElement();
  const Cursor end = r.insertAndRead(r.start, U"a long inserted text");
  for (int i = 0; i < 10000; ++i) r.arena.make<Point>();
  ASSERT_GT(r.arena.reserved(), before);
  r.env.endElement(end);
  EXPECT_EQ(r.arena.reserved(), before);
}

TEST(ElementScope, AnElementGivenBackForgetsTheSegmentsItShared) {
  // Shared segments live in the element's memory: once it is given back, the
  // same text put in front of the same place must make a new one.
  Reading r;
  const std::size_t before = r.env.segments.size();
  r.env.beginElement();
  const Cursor end = r.insertAndRead(r.start, U"inserted");
  EXPECT_EQ(r.env.segments.size(), before + 1);
  r.env.endElement(end);
  EXPECT_EQ(r.env.segments.size(), before);
}

struct KeptCase {
  const char* name;
  Cursor (*read)(Reading&);  // the element: returns where reading goes on
};
void PrintTo(const KeptCase& c, std::ostream* os) { *os << c.name; }
class MemoryThatLivesOn : public testing::TestWithParam<KeptCase> {};

TEST_P(MemoryThatLivesOn, IsKept) {
  Reading r;
  r.env.beginElement();
  const Cursor end = GetParam().read(r);
  const std::size_t reserved = r.arena.reserved();
  r.env.endElement(end);
  EXPECT_EQ(r.arena.reserved(), reserved);
}

INSTANTIATE_TEST_SUITE_P(
    Elements, MemoryThatLivesOn,
    testing::Values(KeptCase{"remaining_input_is_inserted_text",
                             [](Reading& r) { return r.env.rewrite(r.start, Text::copy(U"rest", r.arena)); }},
                    KeptCase{"state_has_a_new_definition",
                             [](Reading& r) {
                               Cursor c = r.start;
                               c.state = c.state.withMacro(Text::copy(U"\\x", r.arena), emptyNode(), r.arena);
                               return c;
                             }},
                    KeptCase{"definition_recorded_for_reading_it_again",
                             [](Reading& r) {
                               const TexState defined =
                                   r.start.state.withMacro(Text::copy(U"\\x", r.arena), emptyNode(), r.arena);
                               r.env.definitions.record(r.start.state, U"\\x", hashName(U"\\x"), emptyNode(), defined);
                               return r.start;
                             }},
                    KeptCase{"failure_on_lasting_text_tagged_with_a_new_text",
                             [](Reading& r) {
                               r.env.memo.record(test::kOtherReader, r.start, ParseError{}, false,
                                                 Text::copy(U"env", r.arena));
                               return r.start;
                             }}),
    test::caseName);

TEST(ElementScope, AnElementThatLeavesTextToReadIsGivenBackOnceTheTextIsRead) {
  Reading r;
  const std::size_t before = r.arena.reserved();
  r.env.beginElement();
  // A macro call: its expansion is the rest of the input.
  Cursor c = r.env.rewrite(r.start, Text::copy(U"expansion", r.arena));
  c.input.advance();
  for (int i = 0; i < 10000; ++i) r.arena.make<Point>();
  r.env.endElement(c);
  const std::size_t afterCall = r.arena.reserved();
  ASSERT_GT(afterCall, before);
  // The next element reads part of the expansion: both are kept.
  r.env.beginElement();
  c.input.advance();
  r.env.endElement(c);
  EXPECT_EQ(r.arena.reserved(), afterCall);
  // The next one reads the rest of it.
  r.env.beginElement();
  while (c.input.segment() != r.start.input.segment()) c.input.advance();
  r.env.endElement(c);
  EXPECT_EQ(r.arena.reserved(), before);
}

TEST(ElementScope, ADefinitionKeepsTheOpenElementsForGood) {
  Reading r;
  r.env.beginElement();
  Cursor c = r.env.rewrite(r.start, Text::copy(U"expansion", r.arena));
  r.env.endElement(c);
  r.env.beginElement();
  c.state = c.state.withMacro(Text::copy(U"\\x", r.arena), emptyNode(), r.arena);
  while (c.input.segment() != r.start.input.segment()) c.input.advance();
  r.env.endElement(c);
  EXPECT_TRUE(r.env.openElements.empty());
  const std::size_t kept = r.arena.reserved();
  // Elements after it give their own memory back.
  r.env.beginElement();
  for (int i = 0; i < 10000; ++i) r.arena.make<Point>();
  r.env.endElement(c);
  EXPECT_EQ(r.arena.reserved(), kept);
}

TEST(ElementScope, FailuresOnTextGivenBackAreForgotten) {
  Reading r;
  r.env.beginElement();
  const Cursor inserted = r.env.rewrite(r.start, Text::copy(U"XY", r.arena));
  r.env.memo.record(test::kReader, inserted, ParseError{}, true);
  r.env.memo.record(test::kReader, r.start, ParseError{}, true);  // the document's own text
  r.env.endElement(r.start);

  // Other text put in front lands where the old text lay, with the same offset
  // and state: the failure remembered there belonged to text that is gone.
  const Cursor other = r.env.rewrite(r.start, Text::copy(U"XZ", r.arena));
  ASSERT_EQ(other.input.segment(), inserted.input.segment());
  EXPECT_EQ(r.env.memo.find(test::kReader, other), nullptr);
  EXPECT_NE(r.env.memo.find(test::kReader, r.start), nullptr);
}

// A failure at inserted text, when the element's memory is given back: the
// same text put in front of the same place by a later element (a macro or an
// environment that leaves an opener unclosed, used again) finds it.
struct KeptFailureCase {
  const char* name;
  bool loopRecord;  // a loop's record, else a reader's failure
  bool readPast;    // the next element starts past the place in the document
  bool found;
};
void PrintTo(const KeptFailureCase& c, std::ostream* os) { *os << c.name; }
class FailureOnTextPutBack : public testing::TestWithParam<KeptFailureCase> {};

TEST_P(FailureOnTextPutBack, IsFoundWhereItCanBeReadAgain) {
  const KeptFailureCase& c = GetParam();
  Reading r;
  const auto record = [&](const Cursor& at) {
    if (c.loopRecord)
      r.env.memo.recordLoop(test::kItems, at, FailureMemo::LoopFailure{0, {1}, true});
    else
      r.env.memo.record(test::kReader, at, ParseError{}, true);
  };
  const auto find = [&](const Cursor& at) {
    if (c.loopRecord) return r.env.memo.findLoop(test::kItems, at) != FailureMemo::kNoRecord;
    return r.env.memo.find(test::kReader, at) != nullptr;
  };
  const std::size_t before = r.arena.reserved();
  r.env.beginElement();
  const Cursor inserted = r.env.rewrite(r.start, Text::copy(U"XY", r.arena));
  Cursor inside = inserted;
  inside.input.advance();
  record(inserted);
  record(inside);
  for (int i = 0; i < 10000; ++i) r.arena.make<Point>();
  Cursor next = r.start;
  if (c.readPast) next.input.advance();
  r.env.endElement(next);
  EXPECT_EQ(r.arena.reserved(), before);

  const Cursor again = r.env.rewrite(r.start, Text::copy(U"XY", r.arena));
  Cursor againInside = again;
  againInside.input.advance();
  EXPECT_EQ(find(again), c.found);
  EXPECT_EQ(find(againInside), c.found);
  // Other text at the same place finds nothing.
  EXPECT_FALSE(find(r.env.rewrite(r.start, Text::copy(U"XZ", r.arena))));
}

const KeptFailureCase kKeptFailureCases[] = {
    {"failure", false, false, true},
    {"loop_record", true, false, true},
    {"failure_behind_the_reading", false, true, false},
    {"loop_record_behind_the_reading", true, true, false},
};
INSTANTIATE_TEST_SUITE_P(Elements, FailureOnTextPutBack, testing::ValuesIn(kKeptFailureCases), test::caseName);

TEST(ElementScope, AFailureOnTextOverTextOfAnOpenElementIsForgotten) {
  // The text below lies in memory that a later release gives back: a copy
  // of the text above alone would lead nowhere then.
  Reading r;
  r.env.beginElement();
  const Cursor outer = r.env.rewrite(r.start, Text::copy(U"AB", r.arena));
  r.env.endElement(outer);  // open while its text is read
  r.env.beginElement();
  const Cursor inner = r.env.rewrite(outer, Text::copy(U"XY", r.arena));
  r.env.memo.record(test::kReader, inner, ParseError{}, true);
  r.env.endElement(outer);
  ASSERT_EQ(r.env.openElements.size(), 1u);
  EXPECT_EQ(r.env.memo.find(test::kReader, r.env.rewrite(outer, Text::copy(U"XY", r.arena))), nullptr);
}

TEST(ElementScope, ReadingsAndTextsMadeOnMemoryGivenBackAreForgotten) {
  Reading r;
  const int kept = 0;
  const ReadingMemo::Place before{r.start.input.segmentId()};
  r.keepReadingAndText(before, r.doc, &kept);
  r.env.beginElement();
  const Text inserted = Text::copy(U"XY", r.arena);
  const ReadingMemo::Place within{newTextId()};
  r.keepReadingAndText(within, inserted, inserted.data());
  r.env.endElement(r.start);
  EXPECT_EQ(r.env.readings.find(test::kBraceLoop.kind, within, r.start.state), nullptr);
  EXPECT_EQ(r.env.made.find(MadeTexts::Parts{0, 0, 0, U"XY", {}, 0}), nullptr);
  EXPECT_EQ(r.env.readings.find(test::kBraceLoop.kind, before, r.start.state), &kept);
  EXPECT_EQ(r.env.made.find(MadeTexts::Parts{0, 0, 0, r.doc, {}, 0}), &kept);
}

TEST(ElementScope, AReadingOrATextMadeAloneIsForgottenWithItsElement) {
  // Each kind of record, the only one its element made, goes with the
  // element's memory: the memo holds no more than before the element.
  for (const bool reading : {true, false}) {
    Reading r;
    const std::size_t readings = r.env.readings.size();
    const std::size_t made = r.env.made.size();
    r.env.beginElement();
    const Text inserted = Text::copy(U"XY", r.arena);
    if (reading)
      r.env.readings.record(test::kBraceLoop.kind, ReadingMemo::Place{newTextId()}, r.start.state, inserted.data());
    else
      r.env.made.add(MadeTexts::Parts{0, 0, 0, inserted, {}, 0}, inserted.data());
    r.env.endElement(r.start);
    EXPECT_TRUE(r.env.openElements.empty()) << reading;
    EXPECT_EQ(r.env.readings.size(), readings) << reading;
    EXPECT_EQ(r.env.made.size(), made) << reading;
  }
}

TEST(ElementScope, NestedElementsForgetWhatEachRecordedAndNothingBefore) {
  // The inner element's records are forgotten with its memory; the outer
  // element, given back at the same end, forgets what it recorded before
  // the inner one began, and what was recorded before it stays.
  Reading r;
  const int kept = 0;
  const ReadingMemo::Place before{r.start.input.segmentId()};
  r.keepReadingAndText(before, r.doc, &kept);
  const std::size_t reserved = r.arena.reserved();
  const std::size_t readings = r.env.readings.size();
  const std::size_t made = r.env.made.size();
  const std::size_t segments = r.env.segments.size();
  r.env.beginElement();
  for (int i = 0; i < 10000; ++i) r.arena.make<Point>();
  const Text outer = Text::copy(U"OUTER", r.arena);
  const ReadingMemo::Place outerPlace{newTextId()};
  r.keepReadingAndText(outerPlace, outer, outer.data());
  r.env.beginElement();
  const Cursor end = r.insertAndRead(r.start, U"inserted");
  const Text inner = Text::copy(U"INNER", r.arena);
  const ReadingMemo::Place innerPlace{newTextId()};
  r.keepReadingAndText(innerPlace, inner, inner.data());
  r.env.endElement(end);
  EXPECT_TRUE(r.env.openElements.empty());
  EXPECT_EQ(r.arena.reserved(), reserved);
  EXPECT_EQ(r.env.readings.size(), readings);
  EXPECT_EQ(r.env.made.size(), made);
  EXPECT_EQ(r.env.segments.size(), segments);
  EXPECT_EQ(r.env.readings.find(test::kBraceLoop.kind, outerPlace, r.start.state), nullptr);
  EXPECT_EQ(r.env.readings.find(test::kBraceLoop.kind, innerPlace, r.start.state), nullptr);
  EXPECT_EQ(r.env.made.find(MadeTexts::Parts{0, 0, 0, U"OUTER", {}, 0}), nullptr);
  EXPECT_EQ(r.env.readings.find(test::kBraceLoop.kind, before, r.start.state), &kept);
  EXPECT_EQ(r.env.made.find(MadeTexts::Parts{0, 0, 0, r.doc, {}, 0}), &kept);
}

TEST(ElementScope, AnOuterElementWithNothingOfItsOwnIsGivenBackAfterItsInnerOne) {
  // The inner element listed records and took them with it: the outer
  // one's lists stand where they stood when it began, and its memory goes.
  Reading r;
  const std::size_t reserved = r.arena.reserved();
  r.env.beginElement();
  for (int i = 0; i < 10000; ++i) r.arena.make<Point>();
  r.env.beginElement();
  const Text inner = Text::copy(U"XY", r.arena);
  r.env.readings.record(test::kBraceLoop.kind, ReadingMemo::Place{newTextId()}, r.start.state, inner.data());
  const Cursor end = r.insertAndRead(r.start, U"inserted");
  r.env.endElement(end);
  EXPECT_TRUE(r.env.openElements.empty());
  EXPECT_EQ(r.arena.reserved(), reserved);
}

TEST(ElementScope, NothingIsGivenBackWhileErrorsAreRecorded) {
  Reading r;
  r.env.errors.setOn(true);
  r.env.beginElement();
  const Cursor end = r.insertAndRead(r.start, U"text");
  const std::size_t reserved = r.arena.reserved();
  r.env.endElement(end);
  EXPECT_EQ(r.arena.reserved(), reserved);
}

// A loop that runs on while its items give their memory back (a streamed
// body's) keeps places that can lie in that memory: each is moved to a copy
// of its segment, or is no longer recorded where reading never comes back.
TEST(ElementScope, PlacesOfARunningLoopInMemoryGivenBackMoveToCopies) {
  for (const bool readPast : {false, true}) {
    Reading r;
    r.env.beginElement();
    const Cursor inserted = r.env.rewrite(r.start, Text::copy(U"XY", r.arena));
    r.env.loopPlaces.push_back(LoopPlace{inserted, 0, true});
    Cursor next = r.start;
    if (readPast) next.input.advance();
    r.env.endElement(next);
    ASSERT_TRUE(r.env.openElements.empty());
    const LoopPlace& place = r.env.loopPlaces[0];
    EXPECT_EQ(place.live, !readPast);
    if (readPast) continue;
    // The copy is the text put in front of the same place again.
    EXPECT_EQ(r.env.rewrite(r.start, Text::copy(U"XY", r.arena)).input.segment(), place.segment);
    EXPECT_EQ(place.offset, inserted.input.offset());
    EXPECT_EQ(test::Harness::rest(Cursor{inserted.input.inCopy(place.segment), inserted.state}), "XYab");
  }
}

TEST(ElementScope, AKeptRunOfParameterItemsKeepsItsElementsMemory) {
  // Later definitions take the run's items (see TextLoopRun): the memory
  // that holds them is not given back.
  Reading r;
  const std::size_t reserved = r.arena.reserved();
  r.env.beginElement();
  std::vector<const Tex*> nodes;
  for (std::size_t i = 0; i < TextLoopRun::kLongRun; ++i) {
    nodes.push_back(emptyNode());
    r.env.parameterRun.starts().push_back(r.start.input);
  }
  for (int i = 0; i < 10000; ++i) r.arena.make<Point>();
  r.env.parameterRun.keep(NodeList::copy(nodes, r.arena), r.start.input,
                          std::vector<bool>(TextLoopRun::kLongRun, true));
  r.env.endElement(r.start);
  EXPECT_GT(r.arena.reserved(), reserved);
}

}  // namespace
}  // namespace morvane
