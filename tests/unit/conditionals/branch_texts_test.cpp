/*
 * Checks how a conditional's body, already parsed into items, is turned back into source text in
 * front of the remaining input. Short strings become nodes in the harness's arena, the nodes
 * become body items, and a step function or a BranchBuilder puts text made from them in front of a
 * start cursor. The tests then read the input from the cursor they get back. Some also compare
 * data pointers, so they pin down where the characters are stored as well as what they say.
 */
#include "conditionals/branch_texts.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "harness.hpp"

namespace morvane::conditionals {
namespace {

using test::Harness;

/// Builds a body item from a short source form: "\name" (a command, with the
/// blanks before it), "{...}" (a group holding one such item), "%..." (a
/// comment), "<listing>" (a listing block), or one letter with its blanks.
const Tex* item(Env& env, std::string_view form) {
  Arena& a = env.arena;
  // The form needs at least one character that is not a blank: for an empty or all-blank form the
  // search gives npos and the substr below throws. For " \\else", lead is 1, so blank is " " and
  // text is "\\else".
  const std::size_t lead = form.find_first_not_of(' ');
  const Text blank = Text::copy(test::chars(form.substr(0, lead)), a);
  const std::string_view rest = form.substr(lead);
  const Text text = Text::copy(test::chars(rest), a);
  const Point at{1, 1};
  if (rest.front() == '\\') return makeCommand(a, at, at, text, NodeList(), blank);
  if (rest.front() == '%') return texComment(a, at, at, text, blank);
  // The whole form is compared and the block's content is fixed as "q", which is why the expected
  // strings show q between the listing's begin and end.
  if (rest == "<listing>") return texVerbatimListing(a, at, at, Text::copy(U"q", a), blank);
  if (rest.front() == '{') {
    // Dropping the first and last character leaves the inner form: "{\\else}" has 7 characters, so
    // substr(1, 5) gives "\\else", which becomes a command inside the group.
    const Tex* inner = item(env, rest.substr(1, rest.size() - 2));
    return texBraces(a, at, at, Text::copy(U"{", a), Text::copy(U"}", a), NodeList::copy({&inner, 1}, a), blank);
  }
  // Whatever no earlier test claimed ends here, so a form of several letters such as "bar" makes
  // one token.
  return texToken(a, at, at, text, blank);
}

/// The body of the items of `forms`.
BodyItems body(Env& env, const std::vector<std::string>& forms) {
  BodyItems items;
  for (const std::string& form : forms) items.push_back(BodyItem::of(item(env, form)));
  return items;
}

// One body with three expectations, since the three steps differ in what they drop from the same
// items.
struct BranchCase {
  const char* name;
  std::vector<std::string> items;
  std::string iffalse;  // the input after each step, the remaining input being "."
  std::string ifx;
  std::string iftrue;
};
void PrintTo(const BranchCase& c, std::ostream* os) { *os << c.name; }
class BranchTexts : public testing::TestWithParam<BranchCase> {};

TEST_P(BranchTexts, PutTheChosenItemsBackInFrontOfTheRest) {
  const BranchCase& c = GetParam();
  using Step = Reply<const Tex*> (*)(const Cursor&, Env&, BodySpan);
  const std::pair<Step, std::string> steps[] = {
      {iffalseBodyText, c.iffalse}, {ifxBodyText, c.ifx}, {iftrueBodyText, c.iftrue}};
  for (const auto& [step, expected] : steps) {
    // A new harness for each step keeps the arena and environment of one step away from the next.
    // Its input "." marks where the text put back ends.
    Harness h(".");
    const BodyItems items = body(h.env, c.items);
    const Cursor at = h.start();
    auto r = step(at, h.env, items);
    ASSERT_TRUE(r.ok);
    // The step works on items that were read earlier and takes nothing from the cursor, so it
    // succeeds without consuming.
    EXPECT_FALSE(r.consumed);
    EXPECT_EQ(r.value, emptyNode());
    EXPECT_EQ(Harness::rest(r.next), expected);
    // The macro state must be the very one the cursor started with, not merely an equal one.
    EXPECT_EQ(r.next.state.macroState.identity(), at.state.macroState.identity());
  }
}

// For A, \else, B the iffalse and ifx steps drop A and resume at \else, keeping the \else itself,
// while iftrue puts the whole body back. Without an \else the first two part ways: iffalse leaves
// nothing and ifx returns the full body. The split looks at how an item's text ends, so the
// comment "%x\\else" splits, but "\\myelse" does not, as its end lacks the backslash.
INSTANTIATE_TEST_SUITE_P(
    Splits, BranchTexts,
    testing::Values(
        BranchCase{"empty_body", {}, ".", ".", "."},
        BranchCase{"else_between_letters", {"A", "\\else", " B"}, "\\else B.", "\\else B.", "A\\else B."},
        BranchCase{"no_else", {"A", " B"}, ".", "A B.", "A B."},
        BranchCase{"blanks_before_else_come_back", {"A", " \\else", " B"}, " \\else B.", " \\else B.", "A \\else B."},
        BranchCase{"body_begins_with_else", {"\\else", " A"}, "\\else A.", "\\else A.", "\\else A."},
        BranchCase{"first_of_two",
                   {"A", "\\else", " B", "\\else", " C"},
                   "\\else B\\else C.",
                   "\\else B\\else C.",
                   "A\\else B\\else C."},
        BranchCase{"else_in_a_group_is_no_split", {"A", "{\\else}", "B"}, ".", "A{\\else}B.", "A{\\else}B."},
        BranchCase{"longer_name_is_no_else", {"A", "\\elsewhere", " B"}, ".", "A\\elsewhere B.", "A\\elsewhere B."},
        BranchCase{"name_ending_in_else_is_no_else", {"A", "\\myelse", " B"}, ".", "A\\myelse B.", "A\\myelse B."},
        BranchCase{"comment_ending_in_else_splits", {"A", "%x\\else", "B"}, "%x\\elseB.", "%x\\elseB.", "A%x\\elseB."},
        BranchCase{"else_last", {"A", "\\else"}, "\\else.", "\\else.", "A\\else."},
        BranchCase{"listing_comes_back_as_its_block",
                   {"<listing>", "\\else", "<listing>"},
                   "\\else\\begin{lstlisting}q\\end{lstlisting}.",
                   "\\else\\begin{lstlisting}q\\end{lstlisting}.",
                   "\\begin{lstlisting}q\\end{lstlisting}\\else\\begin{lstlisting}q\\end{lstlisting}."}),
    test::caseName);

TEST(ElseItemSplit, IsAtTheFirstItemEndingWithElse) {
  Harness h("");
  const BodyItems items = body(h.env, {"A", "{\\else}", " \\else", "\\else"});
  // The group at index 1 is passed over although it holds an \else, and the later \else at index 3
  // does not matter.
  EXPECT_EQ(elseItemSplit(items).index, 2u);
  // With no \else among the items, the index is the number of items, here 2, so the part before
  // the split is the whole body. The empty span follows the same rule with 0.
  EXPECT_EQ(elseItemSplit(BodySpan(items).first(2)).index, 2u);
  EXPECT_EQ(elseItemSplit(BodySpan()).index, 0u);
}

TEST(BranchBuilder, TheBlankAndClosingTextsStandAroundTheItems) {
  Harness h(".");
  BranchBuilder text;
  text.text(U" ");
  // The item after "\\small" brings its own blank, so nothing has to be inserted between the two.
  text.items(body(h.env, {"A", "\\small", " b"}));
  text.text(U" *");
  EXPECT_EQ(Harness::rest(text.putBack(h.start(), h.env)), " A\\small b *.");
}

struct JointCase {
  const char* name;
  std::vector<std::string> items;
  std::string rest;      // the input after the text put back
  std::string expected;  // the input then
};
void PrintTo(const JointCase& c, std::ostream* os) { *os << c.name; }
class BranchJoints : public testing::TestWithParam<JointCase> {};

// Put back side by side, "\\foo" and "bar" would read as the single command \foobar, so "{}" goes
// between them. The second row shows that the joint with the remaining input counts too: the x
// there comes from the harness's input, not from an item. A digit or a blank cannot extend the
// name, so those rows get no "{}".
TEST_P(BranchJoints, KeepACommandItemFromRunningIntoTheLettersAfterIt) {
  const JointCase& c = GetParam();
  Harness h(c.rest);
  BranchBuilder text;
  text.items(body(h.env, c.items));
  EXPECT_EQ(Harness::rest(text.putBack(h.start(), h.env)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Pieces, BranchJoints,
                         testing::Values(JointCase{"letter_after_a_command_item", {"\\foo", "bar"}, ".", "\\foo{}bar."},
                                         JointCase{"letter_after_the_text", {"a", "\\foo"}, "x", "a\\foo{}x"},
                                         JointCase{"no_letter_after_the_text", {"\\foo"}, "1", "\\foo1"},
                                         // The last piece, after the command item, ends with a name
                                         // character and no backslash: no "{}", though the whole text
                                         // ends with what reads as one control word.
                                         JointCase{"name_character_after_a_command_item", {"\\m", "*"}, "f", "\\m*f"},
                                         JointCase{"blank_after_a_command_item", {"\\foo", " bar"}, ".", "\\foo bar."}),
                         test::caseName);

TEST(BranchBuilder, APartOfABranchGoesBackAsItself) {
  Harness h(".");
  const BranchText branch = newBranch(U"a b c", initialState(), h.env);
  BranchBuilder text;
  // From "a b c" this leaves out the first two characters, so the part is "b c" and runs to the
  // end of the branch.
  text.branch(branch.chars.substr(2), branch.note);
  const Cursor next = text.putBack(h.start(), h.env);
  // Equal pointers show that the cursor reads the branch's own characters, with no copy made.
  EXPECT_EQ(next.input.segmentRest().data(), branch.chars.data() + 2);
  EXPECT_EQ(next.input.note(), branch.note);
  EXPECT_EQ(Harness::rest(next), "b c.");
}

TEST(BranchBuilder, ABranchWithTextAroundItIsOneTextThatGrowsInPlace) {
  Harness h(".");
  const BranchText branch = newBranch(U" b", initialState(), h.env);
  BranchBuilder first;
  first.text(U" a");
  first.branch(branch.chars, branch.note);
  const Cursor once = first.putBack(h.start(), h.env);
  // The blank and a, then the blank and b, make 4 characters in one segment; the "." of the input
  // is not part of it.
  EXPECT_EQ(once.input.segmentRest().size(), 4u);
  BranchBuilder second;
  second.text(U" z");
  second.branch(once.input.segmentRest(), once.input.note());
  second.text(U" y");
  const Cursor twice = second.putBack(h.start(), h.env);
  EXPECT_EQ(Harness::rest(twice), " z a b y.");
  // " z" takes 2 characters, and the earlier text begins right behind them at its old address. The
  // longer text therefore grew around the earlier one instead of copying it.
  EXPECT_EQ(twice.input.segmentRest().data() + 2, once.input.segmentRest().data());
}

TEST(BranchBuilder, TextBeforeAPartInsideABranchIsAPieceOfItsOwn) {
  Harness h(".");
  const BranchText branch = newBranch(U"a b c", initialState(), h.env);
  BranchBuilder text;
  text.text(U" *");
  // The part is " b", starting at index 1, so the character in front of it in storage is the
  // branch's own a.
  text.branch(branch.chars.substr(1, 2), branch.note);
  const Cursor next = text.putBack(h.start(), h.env);
  EXPECT_EQ(Harness::rest(next), " * b.");
  Cursor second = next;
  // Two steps take the cursor past the two characters of " *". It then stands at index 1 of the
  // branch's own storage, so the leading text is a separate segment and the part was not copied.
  second.input.advance();
  second.input.advance();
  EXPECT_EQ(second.input.segmentRest().data(), branch.chars.data() + 1);
}

}  // namespace
}  // namespace morvane::conditionals
