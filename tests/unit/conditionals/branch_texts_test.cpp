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
  const std::size_t lead = form.find_first_not_of(' ');
  const Text blank = Text::copy(test::chars(form.substr(0, lead)), a);
  const std::string_view rest = form.substr(lead);
  const Text text = Text::copy(test::chars(rest), a);
  const Point at{1, 1};
  if (rest.front() == '\\') return makeCommand(a, at, at, text, NodeList(), blank);
  if (rest.front() == '%') return texComment(a, at, at, text, blank);
  if (rest == "<listing>") return texVerbatimListing(a, at, at, Text::copy(U"q", a), blank);
  if (rest.front() == '{') {
    const Tex* inner = item(env, rest.substr(1, rest.size() - 2));
    return texBraces(a, at, at, Text::copy(U"{", a), Text::copy(U"}", a), NodeList::copy({&inner, 1}, a), blank);
  }
  return texToken(a, at, at, text, blank);
}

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
  using Step = Reply<const Tex*> (*)(const Cursor&, Env&, Items);
  const std::pair<Step, std::string> steps[] = {
      {iffalseBodyText, c.iffalse}, {ifxBodyText, c.ifx}, {iftrueBodyText, c.iftrue}};
  for (const auto& [step, expected] : steps) {
    Harness h(".");
    std::vector<const Tex*> items;
    for (const std::string& form : c.items) items.push_back(item(h.env, form));
    const Cursor at = h.start();
    auto r = step(at, h.env, items);
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(r.consumed);
    EXPECT_EQ(r.value, emptyNode());
    EXPECT_EQ(Harness::rest(r.next), expected);
    EXPECT_EQ(r.next.state.macroState.identity(), at.state.macroState.identity());
  }
}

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

TEST(ElseItemIndex, IsTheFirstItemEndingWithElse) {
  Harness h("");
  const std::vector<const Tex*> items{item(h.env, "A"), item(h.env, "{\\else}"), item(h.env, " \\else"),
                                      item(h.env, "\\else")};
  EXPECT_EQ(elseItemIndex(items), 2u);
  EXPECT_EQ(elseItemIndex(Items(items).first(2)), 2u);
  EXPECT_EQ(elseItemIndex(Items()), 0u);
}

TEST(PutBack, TheBlankAndClosingTextsStandAroundTheItems) {
  Harness h(".");
  const std::vector<const Tex*> items{item(h.env, "A"), item(h.env, "\\small"), item(h.env, " b")};
  const Cursor next = putBack(h.start(), h.env, BranchText{U" ", items, U" *"});
  EXPECT_EQ(Harness::rest(next), " A\\small b *.");
}

}  // namespace
}  // namespace morvane::conditionals
