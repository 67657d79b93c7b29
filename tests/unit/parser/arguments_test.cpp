/*
 * Tests the parsers that read or skip the bracket and brace arguments of commands. The tests run a
 * parser on a short input through parseBoth or a Harness and look at success, at whether input
 * counts as consumed, and at the tree and the unread rest. The consumed flag is checked on
 * failures too, because a failure may or may not have used up input: for parseOptionalArg " a"
 * does, "a" does not.
 */
#include "parser/arguments.hpp"

#include <gtest/gtest.h>

#include "parse_case.hpp"

namespace morvane::parser {
namespace {

using test::parseBoth;

struct ArgCase {
  const char* name;
  Mode mode;
  std::string input;
  bool ok;
  bool consumed;
  std::string tree;
  std::string rest;
};
void PrintTo(const ArgCase& c, std::ostream* os) { *os << c.name; }
class OptionalArg : public testing::TestWithParam<ArgCase> {};

TEST_P(OptionalArg, ReadsTheBracketArgument) {
  const ArgCase& c = GetParam();
  auto p = parseBoth(c.input, [&](const Cursor& at, Env& env) { return parseOptionalArg(at, env, c.mode); });
  EXPECT_EQ(p.ok, c.ok);
  EXPECT_EQ(p.consumed, c.consumed);
  // A failure has no tree or rest to compare, so those fields are left empty in failing rows.
  if (p.ok) {
    EXPECT_EQ(p.tree, c.tree);
    EXPECT_EQ(p.rest, c.rest);
  }
}

// In " [ a ] x" the blank before the bracket goes into the last text, the inner blanks join the
// bracket texts, and the blank after the closing bracket stays unread. In Tex mode the first
// closing bracket outside braces and comments ends the argument: "[a[b]c]" leaves "c]".
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionalArg,
    testing::Values(
        ArgCase{"empty", Mode::Tex, "[]", true, true, "TexBraces \"[\" \"]\" [] \"\"", ""},
        ArgCase{"blanks_kept", Mode::Tex, " [ a ] x", true, true, "TexBraces \"[ \" \" ]\" [TexToken \"a\" \"\"] \" \"",
                " x"},
        ArgCase{"brackets_do_not_nest", Mode::Tex, "[a[b]c]", true, true,
                "TexBraces \"[\" \"]\" [TexToken \"a\" \"\",TexSymbol \"[\" \"\",TexToken \"b\" \"\"] \"\"", "c]"},
        ArgCase{"bracket_in_group", Mode::Tex, "[{a]b}]", true, true,
                "TexBraces \"[\" \"]\" [TexBraces \"{\" \"}\" [TexToken \"a\" \"\",TexSymbol \"]\" \"\","
                "TexToken \"b\" \"\"] \"\"] \"\"",
                ""},
        ArgCase{"bracket_in_comment", Mode::Tex, "[a%]\n]", true, true,
                "TexBraces \"[\" \"]\" [TexToken \"a\" \"\"] \"\"", ""},
        ArgCase{"unclosed", Mode::Tex, "[a", false, true, "", ""},
        ArgCase{"blank_then_letter", Mode::Tex, " a", false, true, "", ""},
        ArgCase{"letter", Mode::Tex, "a", false, false, "", ""},
        ArgCase{"math_mode_reads_the_bracket_only", Mode::Math, "[a]", true, true, "TexToken \"[\" \"\"", "a]"},
        ArgCase{"math_mode_blanks", Mode::Math, "  [x]", true, true, "TexToken \"[\" \"  \"", "x]"}),
    test::caseName);

TEST(BracketToken, Positions) {
  auto p = parseBoth("%c\n[", [](const Cursor& at, Env& env) { return parseBracketToken(at, env); });
  // The token's range starts at the comment before it, at 1 1, and stops just after the bracket,
  // at 2 2.
  EXPECT_EQ(p.full, "TexToken (Start 1 1) (Stop 2 2) \"[\" \"\"");
}

TEST(ClosingBracketAhead, LooksPastBlanksOnly) {
  for (const char* yes : {" ]", "\n]", "%c\n]"}) {
    test::Harness h(yes);
    auto r = closingBracketAhead(h.start(), h.env);
    EXPECT_TRUE(r.ok) << yes;
    EXPECT_FALSE(r.consumed);
  }
  // An empty line is not passed like a blank, so "\n\n]" fails although "\n]" succeeds.
  for (const char* no : {"\n\n]", "x]", "}]", ""}) {
    test::Harness h(no);
    auto r = closingBracketAhead(h.start(), h.env);
    EXPECT_FALSE(r.ok) << no;
    EXPECT_FALSE(r.consumed);
  }
}

TEST(NonEmpty, ReadsTheNextElement) {
  auto p = parseBoth("7", [](const Cursor& at, Env& env) { return parseNonEmpty(at, env, Mode::Tex); });
  EXPECT_EQ(p.tree, "TexDigit \"7\" \"\"");
  auto none = parseBoth("  ", [](const Cursor& at, Env& env) { return parseNonEmpty(at, env, Mode::Tex); });
  EXPECT_FALSE(none.ok);
  EXPECT_FALSE(none.consumed);
}

TEST(SkipGroupArg, DropsTheGroup) {
  auto p = parseBoth(" {a}x", [](const Cursor& at, Env& env) { return skipGroupArg(at, env, Mode::Tex); });
  EXPECT_EQ(p.tree, "TexEmpty \"\"");
  EXPECT_EQ(p.rest, "x");
  // Unlike parseNonEmpty on blanks, this fails with the blank consumed, as no group follows it.
  auto blanks = parseBoth(" x", [](const Cursor& at, Env& env) { return skipGroupArg(at, env, Mode::Tex); });
  EXPECT_FALSE(blanks.ok);
  EXPECT_TRUE(blanks.consumed);
}

}  // namespace
}  // namespace morvane::parser
