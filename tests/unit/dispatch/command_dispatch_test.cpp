/*
 * Follows a command through the decisions of the dispatch: a register with a value, a macro call,
 * or else the chain of command readers. A register assignment and a macro call both yield a
 * TexEmpty node, and for a macro the expansion is then read as further elements. Other cases cover
 * endless expansion, nodes that are no control sequence, and the replies kept from a call that
 * fails.
 */
#include "dispatch/command_dispatch.hpp"

#include <gtest/gtest.h>

#include "dispatch_fixture.hpp"
#include "macros/memo_kinds.hpp"
#include "model/fatal_messages.hpp"
#include "parser/element.hpp"
#include "scan/keywords.hpp"

namespace morvane::dispatch::test {
namespace {

struct BranchCase {
  const char* name;
  std::string input;
  std::string tree;  // the printed elements, without positions
};
void PrintTo(const BranchCase& c, std::ostream* os) { *os << c.name; }
class Branches : public testing::TestWithParam<BranchCase> {};

// The rows apply to text and formulas alike, so one expected tree is compared in both modes, and
// the message tells which one failed.
TEST_P(Branches, DecideTheCommand) {
  for (Mode mode : {Mode::Tex, Mode::Math}) {
    auto p = elements(GetParam().input, mode);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.tree, "Tex " + GetParam().tree) << (mode == Mode::Math ? "math" : "tex");
  }
}

// A register counts as an assignment only if a value follows. "\parindent=12pt" vanishes into a
// TexEmpty, while "\parindent b" becomes an ordinary command. A star is joined to the name and
// does not turn the register into a macro call.
INSTANTIATE_TEST_SUITE_P(
    Registers, Branches,
    testing::Values(BranchCase{"value_read_and_dropped_with_the_blank", R"(a \parindent=12pt b)",
                               R"([TexToken "a" "",TexEmpty "",TexToken "b" " "])"},
                    BranchCase{"no_value_then_the_chain", R"(a\parindent b)",
                               R"([TexToken "a" "",TexCommand "\\parindent" [] "",TexToken "b" " "])"},
                    BranchCase{"starred_register_is_no_starred_call", R"(a\parindent* b)",
                               R"([TexToken "a" "",TexCommand "\\parindent*" [] "",TexToken "b" " "])"}),
    morvane::test::caseName);

INSTANTIATE_TEST_SUITE_P(
    Macros, Branches,
    testing::Values(BranchCase{"expansion_after_the_blank_of_the_call", R"(a \x b)",
                               R"([TexToken "a" "",TexEmpty "",TexToken "y" " ",TexToken "b" " "])"},
                    BranchCase{"arguments_read_first", R"(\one{z}w)",
                               R"t([TexEmpty "",TexSymbol "(" "",TexToken "z" "",TexSymbol ")" "",TexToken "w" ""])t"},
                    BranchCase{"empty_expansion", R"(a\e b)", R"([TexToken "a" "",TexEmpty "",TexToken "b" " "])"},
                    BranchCase{"call_that_cannot_be_read_goes_to_the_chain", R"(a\one)",
                               R"([TexToken "a" "",TexCommand "\\one" [] ""])"},
                    BranchCase{"expansion_holding_a_call", R"(\one{\x})",
                               R"t([TexEmpty "",TexSymbol "(" "",TexEmpty "",TexToken "y" "",TexSymbol ")" ""])t"}),
    morvane::test::caseName);

TEST(RegisterBranch, ValueModeFollowsTheKind) {
  struct Row {
    const char* input;
    registers::ValueMode mode;
  };
  for (const Row& row :
       {Row{R"(\language=2)", registers::ValueMode::Nostrech}, Row{R"(\parindent=2pt)", registers::ValueMode::Dimen},
        Row{R"(\baselineskip=2pt)", registers::ValueMode::Dimen}}) {
    // Cleared for each row, because the variable outlives a run and two neighbouring rows expect
    // the same mode; an old value could otherwise pass for a new one.
    lastValueMode = registers::ValueMode::Empty;
    auto p = oneElement(row.input, Mode::Tex);
    EXPECT_EQ(p.tree, R"(TexEmpty "")") << row.input;
    EXPECT_EQ(lastValueMode, row.mode) << row.input;
  }
}

// Expanded text gets positions counted on from the end of the call, not from the source. The call
// ends at column 5, so the blank and y take columns 5 and 6, and the blank and b take 7 and 8. The
// stop at column 9 thus lies beyond the six characters of the input.
TEST(MacroBranch, ExpansionIsReadOnFromTheEndOfTheCall) {
  auto p = elements(R"(a \x b)", Mode::Tex);
  EXPECT_EQ(p.full,
            "Tex (Start 1 1) (Stop 1 9) [TexToken (Start 1 1) (Stop 1 2) \"a\" \"\",TexEmpty \"\","
            "TexToken (Start 1 5) (Stop 1 7) \"y\" \" \",TexToken (Start 1 7) (Stop 1 9) \"b\" \" \"]");
}

TEST(MacroBranch, ExpandsWithTheMacroReader) {
  // The macro reader drops the blanks after the name of a macro without arguments.
  EXPECT_EQ(elements(R"(a \x b)", Mode::Tex, realGrammar()).tree,
            R"(Tex [TexToken "a" "",TexEmpty "",TexToken "y" " ",TexToken "b" ""])");
  EXPECT_EQ(elements(R"(a\e b)", Mode::Tex, realGrammar()).tree,
            R"(Tex [TexToken "a" "",TexEmpty "",TexToken "b" ""])");
}

// A macro that keeps producing calls has to end in a fatal stop with either grammar. The catch
// stands inside the loop so that the second grammar is still tried.
TEST(MacroBranch, EndlessExpansionStopsTheRun) {
  for (const Grammar* grammar : {&dispatchGrammar(), &realGrammar()}) {
    morvane::test::Harness h(R"(\r)", false);
    h.env.grammar = grammar;
    try {
      // Elements are read repeatedly because an expansion is left for the following reads; a
      // single element would end at the first TexEmpty.
      manyFold(
          withMacros(h.start(), h.env), h.env, [&](const Cursor& c) { return parser::texExpr(c, h.env); },
          [](const Tex*) {});
      // Reached when the repetition ends by itself, which would mean that the limit did not take
      // effect.
      ADD_FAILURE() << "no fatal stop";
    } catch (const Fatal& stop) {
      EXPECT_EQ(std::string(stop.what()), messages::kTooManyExpansions);
    }
  }
}

// Three nodes that miss the pattern in different ways: a token, a command with an empty name, and
// a command whose name x lacks the backslash. Each must fail without consuming and give the
// pattern message, for which error recording is switched on.
TEST(Dispatch, RejectsWhatIsNoControlSequence) {
  morvane::test::Harness h("x", morvane::test::kRecordErrors);
  const Cursor at = h.start();
  const Tex* token = texToken(h.arena, {1, 1}, {1, 2}, Text::single(U'x', h.arena), Text());
  const Tex* unnamed = makeCommand(h.arena, {1, 1}, {1, 1}, Text(), NodeList(), Text());
  const Tex* bare = makeCommand(h.arena, {1, 1}, {1, 2}, Text::single(U'x', h.arena), NodeList(), Text());
  for (const Tex* node : {token, unnamed, bare}) {
    auto r = commandDispatch(at, h.env, Mode::Tex, at.point(), node);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.consumed);
    EXPECT_NE(h.shown(r.error).find(scan::kDispatchPatternMessage), std::string::npos) << h.shown(r.error);
  }
}

// A macro call whose arguments fail (the delimiter never comes) leaves the
// groups its arguments read to what is tried after it: a call nested in the
// group reads that group again, and takes the reply kept.
TEST(MacroBranch, TheGroupsOfArgumentsThatFailAreKept) {
  morvane::test::Harness h(R"(\def\x#1.{}\x{a})", false);
  h.env.grammar = &realGrammar();
  const auto definition = parser::parseExpr(h.start(), h.env, Mode::Tex);
  ASSERT_TRUE(definition.ok);
  // A copy of the cursor, so that moving it past the two characters of \x leaves definition.next
  // in place for the call read below.
  Cursor group = definition.next;
  group.input.advance();
  group.input.advance();  // the group after "\x"
  // Makes sure that nothing is stored for the group yet; the entry found at the end must then come
  // from reading the call.
  EXPECT_EQ(h.env.arguments.find(macros::memo::kGroupItemDef, group, 0, 0), nullptr);
  const auto call = parser::parseExpr(definition.next, h.env, Mode::Tex);
  // The call succeeds although no full stop follows the argument, since the failed macro reading
  // gives way to the chain.
  ASSERT_TRUE(call.ok);
  EXPECT_NE(h.env.arguments.find(macros::memo::kGroupItemDef, group, 0, 0), nullptr);
}

}  // namespace
}  // namespace morvane::dispatch::test
