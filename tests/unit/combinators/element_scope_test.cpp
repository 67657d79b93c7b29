#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "combinators/env.hpp"
#include "model/tex_state.hpp"
#include "harness.hpp"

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
    testing::Values(
        KeptCase{"remaining_input_is_inserted_text",
                 [](Reading& r) { return r.env.rewrite(r.start, Text::copy(U"rest", r.arena)); }},
        KeptCase{"state_has_a_new_definition",
                 [](Reading& r) {
                   Cursor c = r.start;
                   c.state = c.state.withMacro(Text::copy(U"\\x", r.arena), emptyNode(), r.arena);
                   return c;
                 }},
        KeptCase{"definition_recorded_for_reading_it_again",
                 [](Reading& r) {
                   const TexState defined = r.start.state.withMacro(Text::copy(U"\\x", r.arena), emptyNode(), r.arena);
                   r.env.definitions.record(r.start.state, U"\\x", emptyNode(), defined);
                   return r.start;
                 }},
        KeptCase{"failure_on_lasting_text_tagged_with_a_new_text",
                 [](Reading& r) {
                   r.env.memo.record(MemoReader::UserEnvironment, r.start, ParseError{}, false,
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
  r.env.memo.record(MemoReader::GroupItemTex, inserted, ParseError{}, true);
  r.env.memo.record(MemoReader::GroupItemTex, r.start, ParseError{}, true);  // the document's own text
  r.env.endElement(r.start);

  // New text put in front lands where the old text lay, with the same offset and
  // state: the failure remembered there belonged to text that is gone.
  const Cursor again = r.env.rewrite(r.start, Text::copy(U"XY", r.arena));
  ASSERT_EQ(again.input.segment(), inserted.input.segment());
  EXPECT_EQ(r.env.memo.find(MemoReader::GroupItemTex, again), nullptr);
  EXPECT_NE(r.env.memo.find(MemoReader::GroupItemTex, r.start), nullptr);
}

TEST(ElementScope, ReadingsAndTextsMadeOnMemoryGivenBackAreForgotten) {
  Reading r;
  const int kept = 0;
  r.env.readings.record(MemoReader::ArgumentItemsTex, ReadingMemo::Place{r.doc.data()}, r.start.state, &kept);
  r.env.made.add(MadeTexts::Parts{nullptr, 0, r.doc, {}, nullptr}, &kept);
  r.env.beginElement();
  const Text inserted = Text::copy(U"XY", r.arena);
  r.env.readings.record(MemoReader::ArgumentItemsTex, ReadingMemo::Place{inserted.data()}, r.start.state,
                        inserted.data());
  r.env.made.add(MadeTexts::Parts{nullptr, 0, inserted, {}, nullptr}, inserted.data());
  r.env.endElement(r.start);
  EXPECT_EQ(r.env.readings.find(MemoReader::ArgumentItemsTex, ReadingMemo::Place{inserted.data()}, r.start.state),
            nullptr);
  EXPECT_EQ(r.env.made.find(MadeTexts::Parts{nullptr, 0, U"XY", {}, nullptr}), nullptr);
  EXPECT_EQ(r.env.readings.find(MemoReader::ArgumentItemsTex, ReadingMemo::Place{r.doc.data()}, r.start.state), &kept);
  EXPECT_EQ(r.env.made.find(MadeTexts::Parts{nullptr, 0, r.doc, {}, nullptr}), &kept);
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
