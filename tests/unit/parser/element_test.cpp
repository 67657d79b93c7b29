#include "parser/element.hpp"

#include <gtest/gtest.h>

#include "parse_case.hpp"

namespace morvane::parser {
namespace {

using test::parseBoth;

struct DocCase {
  const char* name;
  std::string input;
  std::string contents;  // the printed list of top-level elements, without positions
};
void PrintTo(const DocCase& c, std::ostream* os) { *os << c.name; }
class Document : public testing::TestWithParam<DocCase> {};

TEST_P(Document, ReadsTopLevelElements) {
  auto p = parseBoth(GetParam().input, [](const Cursor& at, Env& env) { return parseDocument(at, env); });
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.tree, "Tex " + GetParam().contents);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Document,
    testing::Values(
        DocCase{"letters", "ab", "[TexToken \"a\" \"\",TexToken \"b\" \"\"]"},
        DocCase{"final_blank_unread", "a ", "[TexToken \"a\" \"\"]"},
        DocCase{"blank_before_word", "a b", "[TexToken \"a\" \"\",TexToken \"b\" \" \"]"},
        DocCase{"single_line_end_is_a_blank", "a\nb", "[TexToken \"a\" \"\",TexToken \"b\" \"\\n\"]"},
        DocCase{"final_line_end_unread", "a\n", "[TexToken \"a\" \"\"]"},
        DocCase{"empty_line", "a\n\nb",
                "[TexToken \"a\" \"\",TexPar \"\\\\par\" \"\\n\\n\",TexToken \"b\" \"\"]"},
        DocCase{"letter_digit_symbol", "x2,", "[TexToken \"x\" \"\",TexDigit \"2\" \"\",TexSymbol \",\" \"\"]"},
        DocCase{"latin1_letters_and_signs", "\xe9\xd7",
                "[TexToken \"\\233\" \"\",TexSymbol \"\\215\" \"\"]"},
        DocCase{"comment_at_start", "%c\nw", "[TexComment \"%c\\n\" \"\",TexToken \"w\" \"\"]"},
        DocCase{"lone_comment_line", "%c\n", "[TexComment \"%c\\n\" \"\"]"},
        DocCase{"comment_at_end_of_input", "%x", "[TexComment \"%x\" \"\"]"},
        DocCase{"comment_after_word", "a%c\nb",
                "[TexToken \"a\" \"\",TexComment \"%c\\n\" \"\",TexToken \"b\" \"\"]"},
        DocCase{"comment_before_empty_line", "a%c\n\nb",
                "[TexToken \"a\" \"\",TexComment \"%c\" \"\",TexPar \"\\\\par\" \"\\n\\n\",TexToken \"b\" \"\"]"},
        DocCase{"blank_then_comment_is_a_blank", "a %c\nb", "[TexToken \"a\" \"\",TexToken \"b\" \" \"]"},
        DocCase{"comment_line_then_space", "% c\n %d\nx", "[TexComment \"% c\\n\" \"\",TexToken \"x\" \" \"]"},
        DocCase{"par_command", "a\\par b",
                "[TexToken \"a\" \"\",TexPar \"\\\\par\" \"\\n\\n\",TexToken \"b\" \" \"]"},
        DocCase{"parbox_is_a_command", "\\parbox",
                "[TexSymbol \"\\\\\" \"\",TexToken \"p\" \"\",TexToken \"a\" \"\",TexToken \"r\" \"\","
                "TexToken \"b\" \"\",TexToken \"o\" \"\",TexToken \"x\" \"\"]"},
        DocCase{"lone_empty_line", "\n\n", "[TexPar \"\\\\par\" \"\\n\\n\"]"},
        DocCase{"stray_closing_brace", "}a", "[TexSymbol \"}\" \"\",TexToken \"a\" \"\"]"},
        DocCase{"group", "{a}", "[TexBraces \"{\" \"}\" [TexToken \"a\" \"\"] \"\"]"},
        DocCase{"unclosed_group", "{ab", "[TexSymbol \"{\" \"\",TexToken \"a\" \"\",TexToken \"b\" \"\"]"},
        DocCase{"backslash_at_end", "a\\", "[TexToken \"a\" \"\",TexSymbol \"\\\\\" \"\"]"},
        DocCase{"dollar_is_a_symbol_without_formulas", "$x$",
                "[TexSymbol \"$\" \"\",TexToken \"x\" \"\",TexSymbol \"$\" \"\"]"}),
    test::caseName);

TEST(Document, PositionsOfTheRoot) {
  auto p = parseBoth("a b", [](const Cursor& at, Env& env) { return parseDocument(at, env); });
  EXPECT_EQ(p.full, "Tex (Start 1 1) (Stop 1 4) [TexToken (Start 1 1) (Stop 1 2) \"a\" \"\","
                    "TexToken (Start 1 2) (Stop 1 4) \"b\" \" \"]");
  auto nl = parseBoth("a\n\n", [](const Cursor& at, Env& env) { return parseDocument(at, env); });
  EXPECT_EQ(nl.full, "Tex (Start 1 1) (Stop 3 1) [TexToken (Start 1 1) (Stop 1 2) \"a\" \"\","
                     "TexPar (Start 1 2) (Stop 3 1) \"\\\\par\" \"\\n\\n\"]");
}

struct NoMatchCase {
  const char* name;
  std::string input;
  std::string position;
};
void PrintTo(const NoMatchCase& c, std::ostream* os) { *os << c.name; }
class NoElement : public testing::TestWithParam<NoMatchCase> {};

TEST_P(NoElement, FailsAtTheFarthestPosition) {
  auto p = parseBoth(GetParam().input, [](const Cursor& at, Env& env) { return parseDocument(at, env); });
  EXPECT_FALSE(p.ok);
  EXPECT_FALSE(p.consumed);
  EXPECT_EQ(p.error.substr(0, p.error.find(':')), "\"t\" " + GetParam().position);
  EXPECT_NE(p.error.find("expecting"), std::string::npos) << p.error;
}

INSTANTIATE_TEST_SUITE_P(Cases, NoElement,
                         testing::Values(NoMatchCase{"empty", "", "(line 1, column 1)"},
                                         NoMatchCase{"one_space", " ", "(line 1, column 2)"},
                                         NoMatchCase{"space_comment_line_end", " %note\n", "(line 2, column 1)"},
                                         NoMatchCase{"line_end", "\n", "(line 2, column 1)"},
                                         NoMatchCase{"space_comment_at_end", " %x", "(line 1, column 4)"}),
                         test::caseName);

TEST(Element, NeverFailsAfterConsumingInput) {
  for (const char* input : {" ", "\n", " %x", "  \n"}) {
    auto p = parseBoth(input, [](const Cursor& at, Env& env) { return texExpr(at, env); });
    EXPECT_FALSE(p.ok);
    EXPECT_FALSE(p.consumed);
  }
}

TEST(Element, MathModeReadsADollarAsASymbol) {
  auto p = parseBoth("$", [](const Cursor& at, Env& env) { return mathExpr(at, env); });
  EXPECT_EQ(p.tree, "TexSymbol \"$\" \"\"");
}

TEST(Element, UnclosedBracesAreReadOnce) {
  // Without the failure memo every unclosed brace doubles the reading of what follows.
  std::string input = std::string(200, '{') + "a";
  test::Harness h(input, false);
  auto r = parseDocument(h.start(), h.env);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.value->as<TexRoot>().contents.size(), 201u);
}

}  // namespace
}  // namespace morvane::parser
