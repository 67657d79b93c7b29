#include "definitions/macro_table.hpp"

#include <gtest/gtest.h>

#include <span>
#include <tuple>

#include "combinators/remembered_loop.hpp"
#include "definitions/def_commands.hpp"
#include "definitions/newcommand_commands.hpp"
#include "harness.hpp"
#include "level_runner.hpp"
#include "parser/memo_kinds.hpp"
#include "scan/blanks.hpp"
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
  for (const Tex* m :
       {test::newCommandMeaning(env, "\\cite", 0, nullptr, "y"), test::defMeaning(env, "\\section", "", "y")})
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

// Every definition command, made again with a meaning equal to the current
// one but for its positions, leaves the state as it is; another meaning makes
// a state of its own.
struct AgainCase {
  const char* name;
  test::Level first;
  test::Level second;
  const char* text;  // two definitions, one blank between them
  bool unchanged;
};
void PrintTo(const AgainCase& c, std::ostream* os) { *os << c.name; }
class DefinedAgain : public testing::TestWithParam<AgainCase> {};

TEST_P(DefinedAgain, AnEqualMeaningLeavesTheState) {
  const AgainCase& c = GetParam();
  for (bool errorsOn : {true, false}) {
    test::Harness h(c.text, errorsOn);
    auto run = [&](test::Level level, const Cursor& at) {
      auto command = macros::defControlSequenceItem(at, h.env);
      EXPECT_TRUE(command.ok);
      auto r = level(command.next, h.env, commandContext(*command.value, at.point(), Mode::Tex));
      EXPECT_TRUE(r.ok) << c.name;
      return r.next;
    };
    const Cursor once = run(c.first, h.start());
    const Cursor twice = run(c.second, scan::parseBlanks(once, h.env).next);
    EXPECT_EQ(twice.state.sameAs(once.state), c.unchanged) << c.name;
    EXPECT_TRUE(test::Harness::rest(twice).empty()) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, DefinedAgain,
    testing::Values(AgainCase{"def", defCommand, defCommand, "\\def\\p#1.{A#1} \\def\\p#1.{A#1}", true},
                    AgainCase{"gdef_after_def", defCommand, defCommand, "\\def\\p{A} \\gdef\\p{A}", true},
                    AgainCase{"def_other_body", defCommand, defCommand, "\\def\\p{A} \\def\\p{B}", false},
                    AgainCase{"let", letCommand, letCommand, "\\let\\a\\b \\let\\a=\\b", true},
                    AgainCase{"let_other", letCommand, letCommand, "\\let\\a\\b \\let\\a\\c", false},
                    AgainCase{"renewcommand", newcommandCommand, renewcommandCommand,
                              "\\newcommand{\\p}[1][x]{A#1} \\renewcommand{\\p}[1][x]{A#1}", true},
                    AgainCase{"newcommand_other_default", newcommandCommand, newcommandCommand,
                              "\\newcommand{\\p}[1][x]{A#1} \\newcommand{\\p}[1][y]{A#1}", false},
                    AgainCase{"renewenvironment", newenvironmentCommand, newenvironmentCommand,
                              "\\newenvironment{e}{A}{B} \\renewenvironment{e}{A}{B}", true},
                    AgainCase{"newenvironment_other_end", newenvironmentCommand, newenvironmentCommand,
                              "\\newenvironment{e}{A}{B} \\newenvironment{e}{A}{C}", false}),
    test::caseName);

// A loop's failure is remembered under the content of the tables it was read
// with: a state made again with equal meanings (at other positions, or by
// defining a name away and back) finds it, a state with another meaning
// reads again.
TEST(StoreDefinition, RememberedFailuresFollowTheTablesContent) {
  test::Harness h("aaa", false);
  auto meaning = [&](const char* body, Point at) {
    const Tex* name = makeCommand(h.arena, at, at, Text::copy(U"\\p", h.arena), NodeList(), Text());
    const Tex* letter = texToken(h.arena, at, at, Text::copy(test::chars(body), h.arena), Text());
    return makeDef(h.arena, at, at, name, NodeList(), NodeList::copy(std::span(&letter, 1), h.arena), Text());
  };
  int itemsRead = 0;
  const Input text = h.start().input;
  auto loop = [&](const TexState& state) {
    itemsRead = 0;
    return rememberedManyTillFold(
        Cursor{text, state}, h.env, parser::memo::kBraceItemsTex,
        [&](const Cursor& c) {
          ++itemsRead;
          return charReader(c, h.env, U'a');
        },
        [&](const Cursor& c) { return charReader(c, h.env, U'}'); }, [](char32_t) {});
  };
  const TexState first = storeDefinition(initialState(), h.env, meaning("A", {1, 1}));
  ASSERT_FALSE(loop(first).ok);
  EXPECT_EQ(itemsRead, 4);
  const TexState elsewhere = storeDefinition(initialState(), h.env, meaning("A", {7, 3}));
  const TexState other = storeDefinition(first, h.env, meaning("B", {2, 1}));
  const TexState back = storeDefinition(other, h.env, meaning("A", {3, 1}));
  for (const auto& [name, state, reads] :
       {std::tuple{"same meaning elsewhere", elsewhere, 0}, std::tuple{"defined away and back", back, 0},
        std::tuple{"another meaning", other, 4}}) {
    const auto r = loop(state);
    EXPECT_FALSE(r.ok) << name;
    EXPECT_TRUE(r.consumed) << name;
    EXPECT_EQ(itemsRead, reads) << name;
  }
}

}  // namespace
}  // namespace morvane::definitions
