/*
 * Checks how definition text, such as a macro body, is split into items. A table pairs inputs with
 * the node expected from one call of defGroupContents, printed as a tree, and with the input left
 * unread. Two further tests set up the start themselves: one bounds the memory used on many
 * unclosed braces, the other stores a macro in the state first and expects its call back as a
 * plain command.
 */
#include "macros/group_contents.hpp"

#include <gtest/gtest.h>

#include "macro_fixture.hpp"
#include "parse_case.hpp"

namespace morvane::macros {
namespace {

struct ItemCase {
  const char* name;
  std::string input;
  bool ok;
  // A symbol ends with the blank text that stood before it: the a of " { a } " prints as TexSymbol
  // "a" " ". The blank before a closing brace goes into the closing delimiter, " }".
  std::string tree;  // printed without positions
  std::string rest;
};
void PrintTo(const ItemCase& c, std::ostream* os) { *os << c.name; }
class GroupContents : public testing::TestWithParam<ItemCase> {};

TEST_P(GroupContents, ReadsOneItemOfDefinitionText) {
  auto p = test::parseBoth(GetParam().input, [](const Cursor& at, Env& env) { return defGroupContents(at, env); });
  EXPECT_EQ(p.ok, GetParam().ok);
  EXPECT_EQ(p.consumed, GetParam().ok);  // never fails after consuming input
  // The failing row leaves tree and rest empty, so they are compared on success only.
  if (p.ok) {
    EXPECT_EQ(p.tree, GetParam().tree);
    EXPECT_EQ(p.rest, GetParam().rest);
  }
}

// With "%x\ny" the comment is the item and y stays unread. With a blank in front the comment
// vanishes and the same call goes on to y, which takes the blank.
INSTANTIATE_TEST_SUITE_P(
    Cases, GroupContents,
    testing::Values(
        ItemCase{"empty_group", "{}", true, "TexBraces \"{\" \"}\" [] \"\"", ""},
        ItemCase{"group_keeps_its_blanks", " { a } ", true, "TexBraces \"{\" \" }\" [TexSymbol \"a\" \" \"] \" \"",
                 " "},
        ItemCase{"nested_group", "{a{b}c}", true,
                 "TexBraces \"{\" \"}\" [TexSymbol \"a\" \"\",TexBraces \"{\" \"}\" [TexSymbol \"b\" \"\"] \"\","
                 "TexSymbol \"c\" \"\"] \"\"",
                 ""},
        ItemCase{"comment_takes_its_line_end", "%x\ny", true, "TexComment \"%x\\n\" \"\"", "y"},
        ItemCase{"comment_among_blanks_leaves_nothing", " %x\ny", true, "TexSymbol \"y\" \" \"", ""},
        ItemCase{"comment_before_the_closing_brace", "{%x\n}", true, "TexBraces \"{\" \"}\" [] \"\"", ""},
        ItemCase{"comment_item_in_a_group", "{%x\ny}", true,
                 "TexBraces \"{\" \"}\" [TexComment \"%x\\n\" \"\",TexSymbol \"y\" \"\"] \"\"", ""},
        ItemCase{"parameter", "#1", true, "TexNewCommandArg 1 \"#\" \"\"", ""},
        ItemCase{"double_hash", "##1", true, "TexSymbol \"#1\" \"\"", ""},
        ItemCase{"hash_without_digit", "#a", true, "TexSymbol \"#\" \"\"", "a"},
        ItemCase{"one_digit_per_parameter", "#12", true, "TexNewCommandArg 1 \"#\" \"\"", "2"},
        ItemCase{"control_word_with_star_inside", "\\foo*bar x", true, "TexCommand \"\\\\foo*bar\" [] \"\"", " x"},
        ItemCase{"control_symbol", "\\,", true, "TexCommand \"\\\\,\" [] \"\"", ""},
        ItemCase{"csname_form", "\\csname@x\\endcsname", true, "TexCommand \"\\\\@x\" [] \"\"", ""},
        ItemCase{"unclosed_brace_is_a_symbol", "{ab", true, "TexSymbol \"{\" \"\"", "ab"},
        ItemCase{"closing_brace_is_a_symbol", "}", true, "TexSymbol \"}\" \"\"", ""},
        ItemCase{"double_dollar_is_two_symbols", "{$$}", true,
                 "TexBraces \"{\" \"}\" [TexSymbol \"$\" \"\",TexSymbol \"$\" \"\"] \"\"", ""},
        ItemCase{"line_end_of_a_blank_line_is_a_symbol", "\n\nx", true, "TexSymbol \"\\n\" \"\"", "\nx"},
        ItemCase{"blanks_at_the_end", "  ", true, "TexSpace \"  \" \" \"", ""},
        ItemCase{"end_of_input", "", false, "", ""}),
    test::caseName);

TEST(GroupContents, UnclosedBracesAreReadOnce) {
  // Each unclosed brace falls back to a symbol and the loop of the brace around
  // it goes on past it; remembered loop failures keep k braces to one reading
  // of what follows them, where k*k/2 symbols would be built otherwise.
  constexpr std::size_t kBraces = 300;
  test::Harness h(std::string(kBraces, '{') + "x", false);
  auto r = defGroupContents(h.start(), h.env);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(latin1(texAsTxt(*r.value)), "{");
  // The limit is linear: 300 * 1024 = 307,200. Quadratic reading would build 300 * 300 / 2 =
  // 45,000 symbols, leaving less than 7 units for each.
  EXPECT_LT(h.arena.reserved(), kBraces * 1024);
}

TEST(GroupContents, UserMacrosAreNotExpandedInModeDef) {
  test::Harness h("\\foo x");
  Cursor at = h.start();
  // The state in the cursor is replaced, so reading starts with \foo already defined.
  at.state = test::withMeaning(h.env, at.state, test::newCommandMeaning(h.env, "\\foo", 0, nullptr, "bar"));
  auto r = defGroupContents(at, h.env);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(latin1(texAsTxt(*r.value)), "\\foo");
  EXPECT_EQ(test::Harness::rest(r.next), " x");
}

}  // namespace
}  // namespace morvane::macros
