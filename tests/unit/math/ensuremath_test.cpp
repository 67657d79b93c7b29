/*
 * Checks the reading of \ensuremath by two ways in: as an element of running text, and by calling
 * ensuremathCommand directly at the input after a command name. The expected trees give the opener
 * as "\ensuremath{" whatever blanks or comment stood before the brace. Where no complete argument
 * follows, the direct call must fail without consuming, and running text yields a lone backslash
 * symbol instead. The last test installs the reader as a grammar's command dispatch to nest one
 * formula in another.
 */
#include "math/ensuremath.hpp"

#include <gtest/gtest.h>

#include "grammar_cases.hpp"

namespace morvane::math {
namespace {

using test::texElement;

using test::ElementCase;
class EnsuremathInText : public testing::TestWithParam<ElementCase> {};

TEST_P(EnsuremathInText, IsAnInlineFormula) { test::expectTexElement(GetParam()); }

// Blanks inside the braces are kept: in "{ x }" the first goes to the token and the last to the
// closer, which becomes " }". In "{{a}}}" the first closing brace ends the inner group, the second
// the formula, and the third is left unread.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnsuremathInText,
    testing::Values(ElementCase{"braced_argument", R"~(\ensuremath{x})~",
                                R"~(TexMath "\\ensuremath{" "}" [TexToken "x" ""] "")~", ""},
                    ElementCase{"blanks_and_comment_before_the_brace", "\\ensuremath %c\n {x}",
                                R"~(TexMath "\\ensuremath{" "}" [TexToken "x" ""] "")~", ""},
                    ElementCase{"blanks_inside", R"~(\ensuremath{ x })~",
                                R"~(TexMath "\\ensuremath{" " }" [TexToken "x" " "] "")~", ""},
                    // The blanks after the closing brace are the next element's, as after
                    // every other formula: the word after it keeps its space.
                    ElementCase{"blank_after_is_left", R"~(\ensuremath{x} y)~",
                                R"~(TexMath "\\ensuremath{" "}" [TexToken "x" ""] "")~", " y"},
                    ElementCase{"blank_line_after_is_left", "\\ensuremath{x}\n\ny",
                                R"~(TexMath "\\ensuremath{" "}" [TexToken "x" ""] "")~", "\n\ny"},
                    ElementCase{"empty", R"~(\ensuremath{})~", R"~(TexMath "\\ensuremath{" "}" [] "")~", ""},
                    ElementCase{"inner_group_is_one_element", R"~(\ensuremath{{a}}})~",
                                R"~(TexMath "\\ensuremath{" "}" [TexBraces "{" "}" [TexToken "a" ""] ""] "")~", "}"},
                    // Without a brace the command is left to the command alternative.
                    ElementCase{"no_brace", R"~(\ensuremath x)~", R"~(TexSymbol "\\" "")~", "ensuremath x"},
                    ElementCase{"starred", R"~(\ensuremath*{x})~", R"~(TexSymbol "\\" "")~", "ensuremath*{x}"},
                    ElementCase{"unclosed", R"~(\ensuremath{x)~", R"~(TexSymbol "\\" "")~", "ensuremath{x"}),
    test::caseName);

TEST(EnsuremathInText, StopLiesAfterTheClosingBrace) {
  // Columns count from 1: the blank is 1, the command 2 to 12, its brace 13, "x" 14 and the
  // closing brace 15, so Stop is 16. Start is 1 because the leading blank belongs to the formula.
  EXPECT_EQ(texElement(R"~( \ensuremath{x} y)~").full,
            R"~(TexMath (Start 1 1) (Stop 1 16) "\\ensuremath{" "}" [TexToken (Start 1 14) (Stop 1 15) "x" ""] " ")~");
}

struct CommandCase {
  const char* name;
  std::string command;  // the name read after the backslash
  std::string input;    // what follows the name
  std::string tree;     // empty: fails without consuming input
  std::string rest;
};
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }
class EnsuremathCommand : public testing::TestWithParam<CommandCase> {};

TEST_P(EnsuremathCommand, ReadsTheArgumentOrFailsWithoutConsuming) {
  const CommandCase& c = GetParam();
  const std::u32string name = test::chars(c.command);
  auto p = test::parseWithGrammar(c.input, [&](const Cursor& at, Env& env) {
    // The point and the blank stand for what was read before the name; the blank comes back as the
    // last text of the expected tree.
    return ensuremathCommand(at, env, Mode::Math, Point{1, 1}, Text::copy(U" ", env.arena), name);
  });
  if (c.tree.empty()) {
    EXPECT_FALSE(p.ok);
    // Matters most for "{x", where the missing brace shows only at the end of the input.
    EXPECT_FALSE(p.consumed);
    return;
  }
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_EQ(p.tree, c.tree);
  EXPECT_EQ(p.rest, c.rest);
}

// The last two rows have a good argument and fail by the name alone, which must be exactly
// "ensuremath".
INSTANTIATE_TEST_SUITE_P(Cases, EnsuremathCommand,
                         testing::Values(CommandCase{"argument", "ensuremath", "{x} y",
                                                     R"~(TexMath "\\ensuremath{" "}" [TexToken "x" ""] " ")~", " y"},
                                         CommandCase{"blank_before_brace", "ensuremath", " {x}",
                                                     R"~(TexMath "\\ensuremath{" "}" [TexToken "x" ""] " ")~", ""},
                                         CommandCase{"no_brace", "ensuremath", "x", "", ""},
                                         CommandCase{"unclosed", "ensuremath", "{x", "", ""},
                                         CommandCase{"other_name", "ensuremath*", "{x}", "", ""},
                                         CommandCase{"box_name", "mbox", "{x}", "", ""}),
                         test::caseName);

// A command chain of one level: \ensuremath and nothing else.
Reply<const Tex*> ensuremathOnly(const Cursor& afterName, Env& env, Mode mode, Point start, const Tex* command) {
  const auto& c = command->as<TexCommand>();
  // Drops the backslash, since ensuremathCommand takes the bare name, as in the rows above.
  return ensuremathCommand(afterName, env, mode, start, c.blankBefore, c.commandName.view().substr(1));
}

TEST(EnsuremathCommand, NestsAFormulaInFormulaContent) {
  // Static because the environment keeps only a pointer to the grammar, which must stay valid
  // while the formula is read.
  static const Grammar grammar = [] {
    Grammar g = test::formulaGrammar();
    g.commandDispatch = &ensuremathOnly;
    return g;
  }();
  auto p = test::parseBoth(R"~($a \ensuremath{b}c$)~", [](const Cursor& at, Env& env) {
    env.grammar = &grammar;
    return parser::texExpr(at, env);
  });
  // The inner formula is one element between "a" and "c", and its last text is the blank taken
  // from the command node.
  EXPECT_EQ(p.tree, R"~(TexMath "$" "$" [TexToken "a" "",TexMath "\\ensuremath{" "}" [TexToken "b" ""] " ",)~"
                    R"~(TexToken "c" ""] "")~");
}

}  // namespace
}  // namespace morvane::math
