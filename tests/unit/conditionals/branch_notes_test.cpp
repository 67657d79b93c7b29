#include "conditionals/branch_notes.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.hpp"

namespace morvane::conditionals {
namespace {

using test::Harness;

std::string bytes(const char32_t* from, const char32_t* to) {
  return from ? latin1(TextView(from, static_cast<std::size_t>(to - from))) : std::string();
}

struct RunCase {
  const char* name;
  RunKind kind;
  std::string text;
  std::string run;                           // the run's characters, "" for none
  bool macroDefined = false;                 // with \m a macro
  std::vector<std::size_t> endsBefore = {};  // places before which the text counts as ending
};
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }
class Runs : public testing::TestWithParam<RunCase> {};

TEST_P(Runs, AreTheLastStretchOfItemsThatReadAlikeWhateverFollows) {
  const RunCase& c = GetParam();
  Harness h("");
  TexState state = initialState();
  if (c.macroDefined) {
    const Tex* body = texToken(h.arena, {}, {}, Text::copy(U"x", h.arena), Text());
    state = state.withMacro(
        Text::copy(U"\\m", h.arena),
        makeDef(h.arena, {}, {}, emptyNode(), NodeList(), NodeList::copy({&body, 1}, h.arena), Text()), h.arena);
  }
  const BranchText branch = newBranch(test::chars(c.text), state, h.env, c.endsBefore);
  const conditionals::Run& run = branch.note->runs[static_cast<std::size_t>(c.kind)];
  EXPECT_EQ(bytes(run.from, run.to), c.run);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Runs,
    testing::Values(RunCase{"letters_with_one_space_before_them", RunKind::Elements, " a b c", " a b c"},
                    RunCase{"a_space_at_the_end_is_left", RunKind::Elements, " a b ", " a b"},
                    RunCase{"two_spaces_begin_a_new_run", RunKind::Elements, "a  b", " b"},
                    RunCase{"markers_are_elements", RunKind::Elements, "a\\else b\\or c", "a\\else b\\or c"},
                    RunCase{"a_marker_does_not_end_a_run", RunKind::Elements, "a\\else", "a"},
                    RunCase{"other_commands_end_runs", RunKind::Elements, "a\\foo b", " b"},
                    RunCase{"closing_brace_and_bracket_end_runs", RunKind::Elements, "a}b]c", "c"},
                    RunCase{"line_feeds_and_tabs_end_runs", RunKind::Elements, "a\nb\tc", "c"},
                    RunCase{"commands_up_to_fi", RunKind::ArgumentsToFi, " a\\iftrue a\\else b",
                            " a\\iftrue a\\else b"},
                    RunCase{"fi_by_its_first_letters_ends_runs", RunKind::ArgumentsToFi, "a\\finish b", " b"},
                    RunCase{"else_ends_runs_up_to_else", RunKind::ArgumentsToElse, "a\\else b", " b"},
                    RunCase{"a_macro_ends_runs", RunKind::ArgumentsToFi, "a\\m b", " b", true},
                    RunCase{"the_constructed_form_ends_runs", RunKind::ArgumentsToFi, "a\\csname x", " x"},
                    RunCase{"a_letter_symbol_ends_runs", RunKind::ArgumentsToFi, "a\\ss r", " r"},
                    RunCase{"groups_end_runs", RunKind::ArgumentsToFi, "a{b}c", "c"},
                    RunCase{"a_command_does_not_end_a_run", RunKind::ArgumentsToFi, "a b\\relax", "a b"}),
    test::caseName);

// A letter symbol after which the text counts as ending reads as it does at
// the end of a piece put back on its own: an item of the argument loops.
INSTANTIATE_TEST_SUITE_P(
    TextEnds, Runs,
    testing::Values(
        RunCase{"a_letter_symbol_where_the_text_ends_is_an_item",
                RunKind::ArgumentsToFi,
                "a\\ss r\\o",
                "a\\ss r",
                false,
                {4}},
        RunCase{"a_letter_symbol_ending_the_text_elsewhere_ends_runs",
                RunKind::ArgumentsToElse,
                "a\\ss r",
                " r",
                false,
                {5}},
        RunCase{"elements_end_at_a_letter_symbol_where_the_text_ends", RunKind::Elements, "a\\ss r", " r", false, {4}}),
    test::caseName);

TEST(Runs, AMarkerWithAMeaningIsNoElementOfARun) {
  Harness h("");
  const TexState state = initialState().withMacro(Text::copy(U"\\else", h.arena), emptyNode(), h.arena);
  const BranchText branch = newBranch(U"a\\else b", state, h.env);
  const conditionals::Run& run = branch.note->runs[static_cast<std::size_t>(RunKind::Elements)];
  EXPECT_EQ(bytes(run.from, run.to), " b");
}

TEST(FirstElseElement, IsTheFirstElseOfTheRunFromItsStart) {
  Harness h("");
  const BranchText branch = newBranch(U"a \\else b\\else c", initialState(), h.env);
  const conditionals::Run& run = branch.note->runs[static_cast<std::size_t>(RunKind::Elements)];
  const ElseElement first = firstElseElement(branch.chars, run);
  EXPECT_EQ(first.start, 1u);
  EXPECT_EQ(first.end, 7u);
  const ElseElement later = firstElseElement(branch.chars.substr(7), run);
  EXPECT_EQ(later.start, 2u);
  EXPECT_EQ(firstElseElement(branch.chars.substr(11), run).start, 5u);  // none after the last
}

TEST(FirstElseElement, IsFoundFromWhereverTheRunIsTaken) {
  Harness h("");
  // Taken after the blank of the else element: it begins the text taken.
  const BranchText blank = newBranch(U" \\else(", initialState(), h.env);
  const conditionals::Run& afterBlank = blank.note->runs[static_cast<std::size_t>(RunKind::Elements)];
  const ElseElement first = firstElseElement(blank.chars.substr(1), afterBlank);
  EXPECT_EQ(first.start, 0u);
  EXPECT_EQ(first.end, 5u);
  // The run ends before the last else of the text: the one inside it counts.
  const BranchText later = newBranch(U"{\\else)\\else\\e", initialState(), h.env);
  const conditionals::Run& run = later.note->runs[static_cast<std::size_t>(RunKind::Elements)];
  ASSERT_EQ(bytes(run.from, run.to), "\\else)");
  EXPECT_EQ(firstElseElement(TextView(run.from, 6), run).start, 0u);
}

TEST(Branches, TheSameCharactersInTheSameStateAreOneBranch) {
  Harness h("");
  const BranchText a = newBranch(U"text", initialState(), h.env);
  const BranchText b = newBranch(std::u32string(U"text"), initialState(), h.env);
  EXPECT_EQ(a.chars.data(), b.chars.data());
  const TexState other = initialState().withMacro(Text::copy(U"\\x", h.arena), emptyNode(), h.arena);
  EXPECT_NE(newBranch(U"text", other, h.env).chars.data(), a.chars.data());
}

TEST(Branches, GrowAroundAPartThatReachesTheirEnds) {
  Harness h("");
  const TexState state = initialState();
  const BranchText inner = newBranch(U" b", state, h.env);
  // No room yet: a copy with room, around which later texts grow in place.
  const BranchText first = grownBranch(*inner.note, U"a", inner.chars, U"c", state, h.env);
  EXPECT_EQ(latin1(first.chars), "a bc");
  EXPECT_NE(first.note, inner.note);
  const BranchText second = grownBranch(*first.note, U" x", first.chars, U" y", state, h.env);
  EXPECT_EQ(latin1(second.chars), " xa bc y");
  EXPECT_EQ(second.note, first.note);
  EXPECT_EQ(second.chars.data() + 2, first.chars.data());
  const conditionals::Run& run = second.note->runs[static_cast<std::size_t>(RunKind::Elements)];
  EXPECT_EQ(bytes(run.from, run.to), " xa bc y");
  // The same parts again: the same characters, not another growth.
  EXPECT_EQ(grownBranch(*first.note, U" x", first.chars, U" y", state, h.env).chars.data(), second.chars.data());
  // A part that no longer reaches the ends makes nothing.
  EXPECT_EQ(grownBranch(*second.note, U"z", first.chars, U"", state, h.env).note, nullptr);
}

// Where the text counts as ending stays with the characters as the branch
// grows, in place or copied, and the runs over them know the last such place.
TEST(Branches, KeepWhereTheirTextEndsAsTheyGrow) {
  Harness h("");
  const TexState state = initialState();
  const std::size_t innerEnd[] = {3};
  const BranchText inner = newBranch(U"\\ss a", state, h.env, innerEnd);
  EXPECT_NE(newBranch(U"\\ss a", state, h.env).chars.data(), inner.chars.data());  // another branch
  const auto endsAt = [](const BranchText& b) {
    std::string marks;
    for (const char32_t* c = b.chars.data(); c < b.chars.data() + b.chars.size(); ++c)
      marks += b.note->endsTextBefore(c) ? '|' : '.';
    return marks;
  };
  EXPECT_EQ(endsAt(inner), "...|.");
  const std::size_t copiedEnds[] = {2, 12};
  const BranchText copied = grownBranch(*inner.note, U"\\o b", inner.chars, U"\\ae c", state, h.env, copiedEnds);
  ASSERT_NE(copied.note, inner.note);
  EXPECT_EQ(latin1(copied.chars), "\\o b\\ss a\\ae c");
  EXPECT_EQ(endsAt(copied), "..|....|....|.");
  const std::size_t grownEnds[] = {3};
  const BranchText grown = grownBranch(*copied.note, U"\\ss x", copied.chars, U"", state, h.env, grownEnds);
  ASSERT_EQ(grown.note, copied.note);
  EXPECT_EQ(endsAt(grown), "...|...|....|....|.");
  const conditionals::Run& run = grown.note->runs[static_cast<std::size_t>(RunKind::ArgumentsToFi)];
  EXPECT_EQ(bytes(run.from, run.to), latin1(grown.chars));
  EXPECT_EQ(run.lastTextEnd, grown.chars.data() + 17);
  // Growing again with no new places: the same branch grows, its places kept.
  const BranchText plain = grownBranch(*grown.note, U"y", grown.chars, U"", state, h.env);
  EXPECT_EQ(plain.note, grown.note);
  EXPECT_EQ(endsAt(plain), "....|...|....|....|.");
}

// The macro table a branch's runs were told in is given back, and a table
// that gives the same name another meaning takes its address: the runs are
// not taken in it, nor does the branch grow in place in it.
TEST(RunAt, RunsToldInATableGivenBackAreNotTakenInATableAtItsAddress) {
  Harness h("!", false);
  Arena tables;
  const Text name = Text::copy(U"\\x", tables);
  const Arena::Mark mark = tables.mark();
  const TexState first = initialState().withMacro(name, emptyNodeZero(), tables);
  const void* address = first.macroState.identity();
  const BranchText inner = newBranch(U" b", first, h.env);
  const BranchText branch = grownBranch(*inner.note, U"a", inner.chars, U"", first, h.env);
  const InputPiece piece{branch.chars, nullptr, branch.note, 0};
  const Cursor at = h.env.rewrite(h.start(), std::span(&piece, 1));
  ASSERT_NE(runAt(Cursor{at.input, first}, h.env, RunKind::Elements), nullptr);
  tables.release(mark);
  const TexState second = initialState().withMacro(name, emptyNodeOne(), tables);
  ASSERT_EQ(second.macroState.identity(), address);
  EXPECT_EQ(runAt(Cursor{at.input, second}, h.env, RunKind::Elements), nullptr);
  const BranchText grown = grownBranch(*branch.note, U"c", branch.chars, U"", second, h.env);
  EXPECT_EQ(latin1(grown.chars), "ca b");
  EXPECT_NE(grown.note, branch.note);
}

TEST(RunAt, TakesARunFromAnItemBoundaryInIt) {
  Harness h("!", false);
  const BranchText branch = newBranch(U"a\\else b", initialState(), h.env);
  const InputPiece piece{branch.chars, nullptr, branch.note, 0};
  const Cursor at = h.env.rewrite(h.start(), std::span(&piece, 1));
  const conditionals::Run* run = runAt(at, h.env, RunKind::Elements);
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(Harness::rest(afterRun(at, *run)), "!");
  EXPECT_EQ(afterRun(at, *run).point(), (Point{1, 9}));
  Cursor inside = at;
  inside.input.advance();
  inside.input.advance();  // right after a backslash: a control sequence may be read there
  EXPECT_EQ(runAt(inside, h.env, RunKind::Elements), nullptr);
  inside.input.advance();
  EXPECT_NE(runAt(inside, h.env, RunKind::Elements), nullptr);
  Cursor otherState = at;
  otherState.state = at.state.withMacro(Text::copy(U"\\x", h.arena), emptyNode(), h.arena);
  EXPECT_EQ(runAt(otherState, h.env, RunKind::Elements), nullptr);
  // A segment over a part of the branch does not hold the whole run.
  const InputPiece part{branch.chars.substr(0, 4), nullptr, branch.note, 4};
  EXPECT_EQ(runAt(h.env.rewrite(h.start(), std::span(&part, 1)), h.env, RunKind::Elements), nullptr);
  h.env.errors.setOn(true);
  EXPECT_EQ(runAt(at, h.env, RunKind::Elements), nullptr);
}

}  // namespace
}  // namespace morvane::conditionals
