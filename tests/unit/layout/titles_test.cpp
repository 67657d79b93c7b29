/*
 * Tests readers whose arguments leave nothing in the output: kerns, labels, title formats and
 * spacings, input names and tikz styles. They share one signature, so a row holds the reader
 * itself and the fixture calls it directly. A success must give the same empty node each time,
 * which is why a row needs only a flag and the unread rest instead of a tree. The last test calls
 * a reader by hand, because it needs a user macro in the cursor's state first.
 */
#include "layout/titles.hpp"

#include <gtest/gtest.h>

#include "unit/math/grammar_cases.hpp"

namespace morvane::layout {
namespace {

using Reader = Reply<const Tex*> (*)(const Cursor&, Env&, Mode);

// The fields are filled by position, so a failing row that sets the mode, such as
// shape_in_a_formula, has to pass an empty rest that is then not looked at.
struct DroppedCase {
  const char* name;
  Reader reader;
  std::string input;      // what follows the command name
  bool read;              // false: fails without consuming input
  std::string rest = "";  // after a success
  Mode mode = Mode::Tex;
};
// Gives googletest a readable name to print in place of the bytes of the struct.
void PrintTo(const DroppedCase& c, std::ostream* os) { *os << c.name; }

class DroppedArguments : public testing::TestWithParam<DroppedCase> {};
TEST_P(DroppedArguments, AreReadWholeOrNotAtAll) {
  const DroppedCase& c = GetParam();
  auto p = test::parseWithGrammar(c.input, [&](const Cursor& at, Env& env) { return c.reader(at, env, c.mode); });
  // What was looked at before the failure must be given back, as for "{\section}[hang{x}", where a
  // good command group comes before the unclosed shape.
  if (!c.read) {
    EXPECT_FALSE(p.ok) << p.tree;
    EXPECT_FALSE(p.consumed);
    return;
  }
  ASSERT_TRUE(p.ok) << p.error;
  // The empty string inside the node matters: it shows that blanks read before an argument are
  // dropped together with it.
  EXPECT_EQ(p.tree, "TexEmpty \"\"");
  EXPECT_EQ(p.rest, c.rest);
}

// The value may be a full glue, a register or a signed number without a leading digit. Reading
// ends with the last unit, so the full stop after "minus 2pt" stays as text.
INSTANTIATE_TEST_SUITE_P(Kern, DroppedArguments,
                         testing::Values(DroppedCase{"value", kernArguments, "3pt x", true, " x"},
                                         DroppedCase{"blank_before_the_value", kernArguments, " 3pt", true, ""},
                                         DroppedCase{"negative", kernArguments, "-.5em", true, ""},
                                         DroppedCase{"stretch_and_shrink", kernArguments, " 3pt plus 1fil minus 2pt.",
                                                     true, "."},
                                         DroppedCase{"register", kernArguments, "\\parindent x", true, " x"},
                                         DroppedCase{"in_a_formula", kernArguments, "3pt", true, "", Mode::Math},
                                         DroppedCase{"word", kernArguments, " word", false}),
                         test::caseName);

// The key must be a closed brace group. A bare word is refused instead of giving up its first
// letter.
INSTANTIATE_TEST_SUITE_P(Label, DroppedArguments,
                         testing::Values(DroppedCase{"key", labelArguments, "{sec:intro} b", true, " b"},
                                         DroppedCase{"blank_before_the_key", labelArguments, " {sec:intro}", true, ""},
                                         DroppedCase{"in_a_formula", labelArguments, "{eq:1}.", true, ".", Mode::Math},
                                         DroppedCase{"unbraced_key", labelArguments, " sec", false},
                                         DroppedCase{"unclosed_key", labelArguments, "{sec", false}),
                         test::caseName);

// The title command comes first, in braces or bare, then an optional shape, then at least one
// group with no upper limit shown here. The first group must follow without a blank, so
// "{\section}\n{\bfseries}" fails, but later groups may have blanks between them, as in "{a}
// {b}\n{c}". A blank after the last group is left unread.
INSTANTIATE_TEST_SUITE_P(
    Titleformat, DroppedArguments,
    testing::Values(
        DroppedCase{"five_groups", titleformatArguments, "{\\section}{\\bfseries}{\\thesection}{1em}{} x", true, " x"},
        DroppedCase{"shape", titleformatArguments, "{\\section}[hang]{\\bfseries}{\\thesection}{1em}{}", true, ""},
        DroppedCase{"bare_command", titleformatArguments, "\\section{\\bfseries}", true, ""},
        DroppedCase{"blanks_between_the_groups", titleformatArguments, "{\\section}{a} {b}\n{c}", true, ""},
        // Only brace groups follow the shape: a trailing bracket stays.
        DroppedCase{"trailing_bracket_stays", titleformatArguments, "{\\section}{a}{b}[c]", true, "[c]"},
        DroppedCase{"line_end_before_the_format", titleformatArguments, "{\\section}\n{\\bfseries}", false},
        DroppedCase{"no_group_after_the_command", titleformatArguments, "{\\section} x", false},
        DroppedCase{"command_alone", titleformatArguments, "{\\section}", false},
        DroppedCase{"shape_only", titleformatArguments, "{\\section}[hang]", false},
        DroppedCase{"unclosed_shape", titleformatArguments, "{\\section}[hang{x}", false},
        DroppedCase{"no_command", titleformatArguments, " word", false},
        // In a formula the shape reader takes only the "[".
        DroppedCase{"shape_in_a_formula", titleformatArguments, "{\\section}[hang]{x}", false, "", Mode::Math},
        DroppedCase{"in_a_formula", titleformatArguments, "{\\section}{x}", true, "", Mode::Math}),
    test::caseName);

// Items are commands and groups, and at least one is needed. They end at a blank line, at the end
// of the input or at a character that starts no item, but a blank once read must lead to another
// item or to one of these ends. So "{\bfseries}word" leaves "word", while "{\bfseries} word" fails
// as a whole. The blank line itself is not consumed.
INSTANTIATE_TEST_SUITE_P(
    TitleformatStar, DroppedArguments,
    testing::Values(
        DroppedCase{"blank_line_after", titleformatStarArguments, "{\\section}{\\bfseries}\n\nx", true, "\n\nx"},
        DroppedCase{"end_of_input", titleformatStarArguments, "{\\section}{\\bfseries}", true, ""},
        DroppedCase{"word_right_after", titleformatStarArguments, "{\\section}{\\bfseries}word", true, "word"},
        DroppedCase{"bare_command", titleformatStarArguments, "\\section{\\bfseries}", true, ""},
        // The items do not stop at the command's own arguments.
        DroppedCase{"takes_the_next_command_too", titleformatStarArguments,
                    "{\\section}{\\bfseries}\n\\section{Intro}\n\nx", true, "\n\nx"},
        DroppedCase{"blank_then_word", titleformatStarArguments, "{\\section}{\\bfseries} word", false},
        DroppedCase{"line_end_then_word", titleformatStarArguments, "{\\section}{\\bfseries}\nword", false},
        DroppedCase{"next_command_then_word", titleformatStarArguments,
                    "{\\section}{\\bfseries}\n\\section{Intro}\nword", false},
        DroppedCase{"nothing", titleformatStarArguments, "word", false}),
    test::caseName);

// The count is exact: three groups fail, and a fifth group or a bracket after the fourth stays
// unread.
INSTANTIATE_TEST_SUITE_P(
    Titlespacing, DroppedArguments,
    testing::Values(DroppedCase{"four_groups", titlespacingArguments, "{\\section}{0pt}{12pt}{6pt} x", true, " x"},
                    DroppedCase{"blanks_between", titlespacingArguments, "{\\section} {0pt} {12pt} {6pt}", true, ""},
                    DroppedCase{"bracket_after_stays", titlespacingArguments, "{\\section}{0pt}{1pt}{2pt}[2em]", true,
                                "[2em]"},
                    DroppedCase{"fifth_group_stays", titlespacingArguments, "{a}{b}{c}{d}{e}", true, "{e}"},
                    DroppedCase{"three_groups", titlespacingArguments, "{\\section}{0pt}{12pt} x", false}),
    test::caseName);

// Without braces a name is a run of letters and dots, so " ch1.tex" reads "ch" and leaves "1.tex",
// and " ../intro" stops at the slash. At least one such character is needed, although an empty
// group is accepted. In braces digits are fine too. The escapes for the accented letters end where
// they should because "s" and "." are no hexadecimal digits.
INSTANTIATE_TEST_SUITE_P(Input, DroppedArguments,
                         testing::Values(DroppedCase{"braced", inputArguments, "{chapter1.tex} b", true, " b"},
                                         DroppedCase{"empty_group", inputArguments, "{}", true, ""},
                                         DroppedCase{"unbraced", inputArguments, " chapter.tex b", true, " b"},
                                         DroppedCase{"accented_letters", inputArguments, " r\xe9sum\xe9.tex", true, ""},
                                         DroppedCase{"digit_ends_the_name", inputArguments, " ch1.tex", true, "1.tex"},
                                         DroppedCase{"dots_alone", inputArguments, " ../intro", true, "/intro"},
                                         DroppedCase{"line_end_before_the_name", inputArguments, "\nname", true, ""},
                                         DroppedCase{"digit", inputArguments, " 2", false},
                                         DroppedCase{"slash", inputArguments, " /tmp/x", false},
                                         DroppedCase{"backslash", inputArguments, " \\x", false},
                                         DroppedCase{"unclosed_group", inputArguments, "{f", false},
                                         DroppedCase{"end_of_input", inputArguments, "", false},
                                         DroppedCase{"blanks_only", inputArguments, "  ", false}),
                         test::caseName);

// The equals sign is optional but must touch the closing brace of the name; a blank is allowed
// only after it. The name needs its braces and the options their bracket, so "{x} and more" fails
// with the name given back.
INSTANTIATE_TEST_SUITE_P(
    Tikzstyle, DroppedArguments,
    testing::Values(DroppedCase{"with_equals", tikzstyleArguments, "{every node}=[draw] b", true, " b"},
                    DroppedCase{"without_equals", tikzstyleArguments, "{every node}[draw]", true, ""},
                    DroppedCase{"blank_after_the_equals", tikzstyleArguments, "{x}= [draw]", true, ""},
                    DroppedCase{"blank_before_the_name", tikzstyleArguments, " {x}=[draw]", true, ""},
                    DroppedCase{"blank_before_the_equals", tikzstyleArguments, "{x} =[draw]", false},
                    DroppedCase{"no_options", tikzstyleArguments, "{x} and more", false},
                    DroppedCase{"unbraced_name", tikzstyleArguments, " x=[draw]", false},
                    DroppedCase{"unclosed_options", tikzstyleArguments, "{x}=[draw", false},
                    // In a formula the options reader takes only the "[".
                    DroppedCase{"in_a_formula", tikzstyleArguments, "{x}=[draw]", true, "draw]", Mode::Math}),
    test::caseName);

TEST(TitleformatStar, ExpandsAUserMacroAmongItsItems) {
  // \m stands for "\section", a blank line and "x": the items end at the
  // blank line of the expansion.
  auto p = test::parseWithGrammar("{\\section}{y}\\m", [](const Cursor& at, Env& env) {
    // The name in this node and the name given to withMacro below are both spelled with the
    // backslash, just as the macro appears in the input.
    const Tex* command = makeCommand(env.arena, {}, {}, Text::copy(U"\\m", env.arena), NodeList(), Text());
    // The body is one token that holds a command, a blank line and a letter. Only if its text is
    // read again as input can the items stop in the middle of it.
    const Tex* body = texToken(env.arena, {}, {}, Text::copy(U"\\section\n\nx", env.arena), Text());
    const Tex* macro = makeNewCommand(env.arena, {}, {}, command, 0, {}, NodeList::copy({&body, 1}, env.arena), Text());
    // The cursor handed in is const, so the macro is added to a copy, and the reader has to start
    // from that copy to know the macro.
    Cursor c = at;
    c.state = c.state.withMacro(Text::copy(U"\\m", env.arena), macro, env.arena);
    return titleformatStarArguments(c, env, Mode::Tex);
  });
  ASSERT_TRUE(p.ok) << p.error;
  // The input ends with "\m", so this rest can only come from the expansion: "\section" was taken
  // as the third item, after "{\section}" and "{y}".
  EXPECT_EQ(p.rest, "\n\nx");
}

}  // namespace
}  // namespace morvane::layout
