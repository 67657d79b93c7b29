/*
 * Checks how parseGroupArg reads one braced argument, comparing a printed form of the tree and the
 * text left over. Table rows run once in each of the two modes and must give the same result in
 * both. The tests after the table pin what its rows leave out: source positions, taken from the
 * fuller print in p.full, and the wording of the error.
 */
#include "parser/groups.hpp"

#include <gtest/gtest.h>

#include "parse_case.hpp"

namespace morvane::parser {
namespace {

using test::parseBoth;

struct GroupCase {
  const char* name;
  std::string input;
  std::string tree;  // empty: the reader fails without consuming input
  // What is left after the group, such as "x" for " {$$}x"; not compared when tree is empty.
  std::string rest;
};
void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }
class GroupArg : public testing::TestWithParam<GroupCase> {};

TEST_P(GroupArg, ReadsOneGroupArgument) {
  const GroupCase& c = GetParam();
  for (Mode mode : {Mode::Tex, Mode::Math}) {
    auto p = parseBoth(c.input, [&](const Cursor& at, Env& env) { return parseGroupArg(at, env, mode); });
    if (c.tree.empty()) {
      EXPECT_FALSE(p.ok);
      EXPECT_FALSE(p.consumed);
      // Not a return: the second mode must fail in the same way.
      continue;
    }
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.tree, c.tree);
    EXPECT_EQ(p.rest, c.rest);
  }
}

// A printed node ends with the blank before it, but a blank before the closing brace goes into the
// closer: "{ a}" gives the item " ", "{a }" gives the closer " }". A lone dollar differs: "{ $ }"
// keeps both blanks in the symbol's text, while "{$ $}" is two symbols. A leading "<" or ">"
// leaves no trace in the tree; after it, two commands, a plain letter or a blank before the brace
// fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, GroupArg,
    testing::Values(
        GroupCase{"lone_dollar", "{$}", "TexBraces \"{\" \"}\" [TexSymbol \"$\" \"\"] \"\"", ""},
        GroupCase{"lone_dollar_blanks", "{ $ }", "TexBraces \"{\" \"}\" [TexSymbol \" $ \" \"\"] \"\"", ""},
        GroupCase{"double_dollar", " {$$}x", "TexBraces \"{\" \"}\" [TexSymbol \"$$\" \"\"] \" \"", "x"},
        GroupCase{"split_dollars_are_elements", "{$ $}",
                  "TexBraces \"{\" \"}\" [TexSymbol \"$\" \"\",TexSymbol \"$\" \" \"] \"\"", ""},
        GroupCase{"column_mark_command", " >{\\bfseries}",
                  "TexBraces \"{\" \"}\" [TexSymbol \"\\\\bfseries\" \"\"] \" \"", ""},
        GroupCase{"column_mark_dollar", "<{ $ }", "TexBraces \"{\" \"}\" [TexSymbol \" $ \" \"\"] \"\"", ""},
        GroupCase{"column_mark_trailing_blank", ">{\\bfseries }",
                  "TexBraces \"{\" \"}\" [TexSymbol \"\\\\bfseries \" \"\"] \"\"", ""},
        GroupCase{"column_mark_two_items", ">{\\centering\\arraybackslash}", "", ""},
        GroupCase{"column_mark_no_item", "<{a}", "", ""}, GroupCase{"column_mark_then_blank", "< {\\bfseries}", "", ""},
        GroupCase{"empty_group", "{}", "TexBraces \"{\" \"}\" [] \"\"", ""},
        GroupCase{"blank_group", "{ }", "TexBraces \"{\" \" }\" [] \"\"", ""},
        GroupCase{"blank_before_item", "{ a}", "TexBraces \"{\" \"}\" [TexToken \"a\" \" \"] \"\"", ""},
        GroupCase{"blank_after_item", "{a }", "TexBraces \"{\" \" }\" [TexToken \"a\" \"\"] \"\"", ""},
        GroupCase{"nested", "{a{b}c}",
                  "TexBraces \"{\" \"}\" [TexToken \"a\" \"\",TexBraces \"{\" \"}\" [TexToken \"b\" \"\"] \"\","
                  "TexToken \"c\" \"\"] \"\"",
                  ""},
        GroupCase{"brace_in_comment", "{a % }\n}", "TexBraces \"{\" \" }\" [TexToken \"a\" \"\"] \"\"", ""},
        GroupCase{"paragraph_inside", "{a\n\n}",
                  "TexBraces \"{\" \"}\" [TexToken \"a\" \"\",TexPar \"\\\\par\" \"\\n\\n\"] \"\"", ""},
        GroupCase{"comment_and_line_end_before", "  %c\n\n{a}", "", ""},
        GroupCase{"spaces_comment_before", "  %c\n{a}", "TexBraces \"{\" \"}\" [TexToken \"a\" \"\"] \"  \"", ""},
        GroupCase{"unclosed", "{ab", "", ""}, GroupCase{"unclosed_outer_closed_inner", "{a{b}", "", ""},
        GroupCase{"not_a_group", "a", "", ""}, GroupCase{"only_spaces", "   ", "", ""}),
    test::caseName);

// Stop is one past the last character: " {a }" spans columns 1 to 6, its leading blank included.
// In " {$}" the symbol takes the span of the whole group, 1 to 5, although the dollar is in column
// 3.
TEST(GroupArg, PositionsOfAGroup) {
  auto p = parseBoth(" {a }", [](const Cursor& at, Env& env) { return parseGroupArg(at, env, Mode::Tex); });
  EXPECT_EQ(p.full, "TexBraces (Start 1 1) (Stop 1 6) \"{\" \" }\" [TexToken (Start 1 3) (Stop 1 4) \"a\" \"\"] \" \"");
  auto lone = parseBoth(" {$}", [](const Cursor& at, Env& env) { return parseGroupArg(at, env, Mode::Tex); });
  EXPECT_EQ(lone.full,
            "TexBraces (Start 1 1) (Stop 1 5) \"{\" \"}\" [TexSymbol (Start 1 1) (Stop 1 5) \"$\" \"\"] \" \"");
}

TEST(GroupArg, ErrorOfANonGroupNamesTheOpeners) {
  auto p = parseBoth("x", [](const Cursor& at, Env& env) { return parseGroupArg(at, env, Mode::Tex); });
  EXPECT_EQ(p.error,
            "\"t\" (line 1, column 1):\nunexpected \"x\"\nexpecting space, \"~\", \"\\t\", end of line, "
            "\"%\", \"{\", \"<\" or \">\"");
}

}  // namespace
}  // namespace morvane::parser
