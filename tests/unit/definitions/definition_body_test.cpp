/*
 * Feeds short TeX texts to the readers of a definition's body and checks the success and consumed
 * flags, the items and the text left over. The table's inputs start after the opening brace, where
 * definitionBody begins, while environmentCode reads that brace itself. definitionBodyEnd is tried
 * alone, on a blank that no brace follows.
 */
#include "definitions/definition_body.hpp"

#include <gtest/gtest.h>

#include "harness.hpp"
#include "model/show_tex.hpp"
#include "parse_case.hpp"

namespace morvane::definitions {
namespace {

struct BodyCase {
  const char* name;
  std::string input;  // after the body's '{'
  bool ok;
  std::string items;  // printed without positions
  std::string rest;
};
void PrintTo(const BodyCase& c, std::ostream* os) { *os << c.name; }
class DefinitionBody : public testing::TestWithParam<BodyCase> {};

TEST_P(DefinitionBody, ReadsItemsUpToTheClosingBrace) {
  const BodyCase& c = GetParam();
  for (bool errorsOn : {true, false}) {
    test::Harness h(c.input, errorsOn);
    auto r = definitionBody(h.start(), h.env);
    EXPECT_EQ(r.ok, c.ok);
    if (!c.ok) {
      EXPECT_TRUE(r.consumed);
    }
    // EXPECT_EQ does not stop the test, so after an unexpected failure this keeps the value and
    // next position from being read.
    if (r.ok && c.ok) {
      EXPECT_EQ(test::withoutPositions(showTexList(r.value.span())), c.items);
      EXPECT_EQ(test::Harness::rest(r.next), c.rest);
    }
  }
}

// An item's last string is the blank before it: in "a\n\nb" one newline is an item and the other
// belongs to b. A parameter takes one digit, so "#12" is parameter 1, then the symbol 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefinitionBody,
    testing::Values(
        BodyCase{"empty", "}x", true, "[]", "x"}, BodyCase{"blank_only", " }", true, "[]", ""},
        BodyCase{"comment_only", "%c\n}", true, "[]", ""},
        BodyCase{"parameter_with_blanks", " #1 }", true, "[TexNewCommandArg 1 \"#\" \" \"]", ""},
        BodyCase{"nested_group", "x{y}z}", true,
                 "[TexSymbol \"x\" \"\",TexBraces \"{\" \"}\" [TexSymbol \"y\" \"\"] \"\",TexSymbol \"z\" \"\"]", ""},
        BodyCase{"command_is_kept", "\\a}", true, "[TexCommand \"\\\\a\" [] \"\"]", ""},
        BodyCase{"double_hash", "##1}", true, "[TexSymbol \"#1\" \"\"]", ""},
        BodyCase{"parameter_then_digit", "#12}", true, "[TexNewCommandArg 1 \"#\" \"\",TexSymbol \"2\" \"\"]", ""},
        BodyCase{"hash_then_letter", "#x}", true, "[TexSymbol \"#\" \"\",TexSymbol \"x\" \"\"]", ""},
        BodyCase{"blank_line_stays", "a\n\nb}", true,
                 "[TexSymbol \"a\" \"\",TexSymbol \"\\n\" \"\",TexSymbol \"b\" \"\\n\"]", ""},
        BodyCase{"unclosed", "x", false, "", ""}, BodyCase{"inner_group_takes_the_only_brace", "x{y}", false, "", ""}),
    test::caseName);

TEST(EnvironmentCode, NeedsTheBraceAtOnce) {
  test::Harness blank(" {x}");
  auto b = environmentCode(blank.start(), blank.env);
  EXPECT_FALSE(b.ok);
  EXPECT_FALSE(b.consumed);
  test::Harness brace("{x}y");
  auto r = environmentCode(brace.start(), brace.env);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(test::withoutPositions(showTexList(r.value.span())), "[TexSymbol \"x\" \"\"]");
  EXPECT_EQ(test::Harness::rest(r.next), "y");
  // Once the brace is read, a failure counts as consumed, unlike the blank case above.
  test::Harness unclosed("{x");
  auto u = environmentCode(unclosed.start(), unclosed.env);
  EXPECT_FALSE(u.ok);
  EXPECT_TRUE(u.consumed);
}

TEST(DefinitionBodyEnd, GivesTheBlanksBack) {
  // The blank may belong to a next item, as in " #1 }", so a failed end must not count it as
  // consumed.
  test::Harness h(" x");
  auto r = definitionBodyEnd(h.start(), h.env);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.consumed);
}

}  // namespace
}  // namespace morvane::definitions
