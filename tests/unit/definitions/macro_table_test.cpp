#include "definitions/macro_table.hpp"

#include <gtest/gtest.h>

#include "harness.hpp"
#include "unit/macros/macro_fixture.hpp"

namespace morvane::definitions {
namespace {

TEST(ProtectedCommands, TheListedNames) {
  const auto names = protectedCommands();
  ASSERT_EQ(names.size(), 171u);
  EXPECT_EQ(names.front(), U"\\vskip");
  EXPECT_EQ(names.back(), U"\\path");
  std::size_t starred = 0;
  for (TextView n : names) {
    if (!n.ends_with(U"*")) continue;
    ++starred;
    EXPECT_TRUE(isProtectedCommand(n.substr(0, n.size() - 1))) << latin1(n);
  }
  EXPECT_EQ(starred, 39u);
  EXPECT_TRUE(isProtectedCommand(U"\\Citep"));
  EXPECT_FALSE(isProtectedCommand(U"\\Cite"));
  EXPECT_TRUE(isProtectedCommand(U"\\chapter*"));
  EXPECT_FALSE(isProtectedCommand(U"\\paragraph*"));
  EXPECT_FALSE(isProtectedCommand(U"\\ref "));
}

TEST(UpdateMacroList, StoresUnderTheCommandName) {
  Arena arena;
  Env env(arena);
  const TexState before = initialState();
  const Tex* meaning = test::newCommandMeaning(env, "\\x", 0, nullptr, "y");
  const TexState after = updateMacroList(meaning, before, arena);
  EXPECT_EQ(after.macroState.find(U"\\x"), meaning);
  EXPECT_EQ(before.macroState.find(U"\\x"), nullptr);
  EXPECT_EQ(after.environmentState.identity(), before.environmentState.identity());
  // A later definition replaces the earlier, a register included.
  const Tex* def = test::defMeaning(env, "\\parindent", "", "z");
  EXPECT_EQ(updateMacroList(def, after, arena).macroState.find(U"\\parindent"), def);
}

TEST(UpdateMacroList, ProtectedNamesTakeNoMacro) {
  Arena arena;
  Env env(arena);
  const TexState before = initialState();
  for (const Tex* m : {test::newCommandMeaning(env, "\\cite", 0, nullptr, "y"), test::defMeaning(env, "\\section", "", "y")})
    EXPECT_TRUE(updateMacroList(m, before, arena).sameAs(before));
  // Registers are stored without the test.
  const Tex* name = test::commandNode(env, "\\ref");
  const Tex* reg = makeRegistry(arena, {1, 1}, {1, 1}, name, Text::copy(U"count", arena), emptyNode(), Text());
  EXPECT_EQ(updateMacroList(reg, before, arena).macroState.find(U"\\ref"), reg);
}

TEST(UpdateMacroList, OtherMeaningsAreAnInternalError) {
  Arena arena;
  EXPECT_THROW(updateMacroList(emptyNode(), initialState(), arena), Fatal);
}

TEST(StoreMeaning, ConsumesNothingAndYieldsTheResult) {
  test::Harness h("rest");
  const Tex* meaning = test::newCommandMeaning(h.env, "\\x", 0, nullptr, "y");
  const Tex* result = makeEmpty(h.arena, Text::single(U' ', h.arena));
  auto r = storeMeaning(h.start(), h.env, meaning, result);
  ASSERT_TRUE(r.ok);
  EXPECT_FALSE(r.consumed);
  EXPECT_EQ(r.value, result);
  EXPECT_EQ(test::Harness::rest(r.next), "rest");
  EXPECT_EQ(r.next.state.macroState.find(U"\\x"), meaning);
}

TEST(StoreMeaning, AnEqualDefinitionInTheSameStateMakesTheSameState) {
  // Read again from the same place, a definition makes an equal meaning; the
  // state it made the first time comes back, tables and all, so that what was
  // remembered under that state is found again.
  test::Harness h("rest");
  const Tex* result = makeEmpty(h.arena, Text::single(U' ', h.arena));
  const Cursor start = h.start();
  auto first = storeMeaning(start, h.env, test::newCommandMeaning(h.env, "\\x", 0, nullptr, "y"), result);
  auto again = storeMeaning(start, h.env, test::newCommandMeaning(h.env, "\\x", 0, nullptr, "y"), result);
  EXPECT_TRUE(again.next.state.sameAs(first.next.state));
  // Another body, or another state before, makes a state of its own.
  auto other = storeMeaning(start, h.env, test::newCommandMeaning(h.env, "\\x", 0, nullptr, "z"), result);
  EXPECT_FALSE(other.next.state.sameAs(first.next.state));
  EXPECT_NE(other.next.state.macroState.find(U"\\x"), first.next.state.macroState.find(U"\\x"));
  // Made again where it is the current meaning, it leaves the state as it is.
  auto later = storeMeaning(Cursor{start.input, first.next.state}, h.env,
                            test::newCommandMeaning(h.env, "\\x", 0, nullptr, "y"), result);
  EXPECT_TRUE(later.next.state.sameAs(first.next.state));
  // Defined away and back, the tables are those of the first definition again.
  auto back = storeMeaning(Cursor{start.input, other.next.state}, h.env,
                           test::newCommandMeaning(h.env, "\\x", 0, nullptr, "y"), result);
  EXPECT_TRUE(back.next.state.sameAs(first.next.state));
}

}  // namespace
}  // namespace morvane::definitions
