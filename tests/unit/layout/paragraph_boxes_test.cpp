/*
 * Tests parboxCommand and pboxCommand, which check the options and the width of a box but return
 * only its text group. Both tables run through one fixture and the shared runCase, and similar
 * inputs in the two show where the commands differ: the first takes up to three brackets, the
 * second one. A last test parses directly to see which positions the returned group carries.
 */
#include "layout/paragraph_boxes.hpp"

#include "layout_cases.hpp"

namespace morvane::layout::test {
namespace {

const std::string kX = R"~(TexBraces "{" "}" [TexToken "x" ""] "")~";
// The last string of a printed node is the blank in front of it. It can come from the input
// between width and text or from the blank handed to the command.
const std::string kBlankX = R"~(TexBraces "{" "}" [TexToken "x" ""] " ")~";

class ParagraphBox : public testing::TestWithParam<CommandCase> {};
TEST_P(ParagraphBox, YieldsItsTextGroup) { runCase(GetParam()); }

// The first bracket is the position whatever it holds, even "3cm" or a blank line. A second
// bracket is the height if it holds a length and otherwise the inner position, after which no
// third is accepted: "[t][3cm][b]" reads, "[t][b][c]" fails. Blanks may stand inside the width and
// before the text, but not before the width, and a blank line before the text fails. In
// command_blank_comes_first the command's " " and the group's "\n" join to " \n".
INSTANTIATE_TEST_SUITE_P(
    Parbox, ParagraphBox,
    testing::Values(
        CommandCase{"width_and_text", parboxCommand, "parbox", "{5cm}{x} y", kX, " y"},
        CommandCase{"position", parboxCommand, "parbox", "[t]{5cm}{x}", kX, ""},
        CommandCase{"position_and_height", parboxCommand, "parbox", "[t][3cm]{5cm}{x}", kX, ""},
        CommandCase{"all_three_options", parboxCommand, "parbox", "[t][3cm][b]{5cm}{x}", kX, ""},
        CommandCase{"lone_length_is_the_position", parboxCommand, "parbox", "[3cm]{5cm}{x}", kX, ""},
        CommandCase{"second_bracket_is_the_inner_position", parboxCommand, "parbox", "[t][b]{5cm}{x}", kX, ""},
        CommandCase{"third_bracket_after_an_inner_position", parboxCommand, "parbox", "[t][b][c]{5cm}{x}", "", ""},
        CommandCase{"position_across_lines_and_groups", parboxCommand, "parbox", "[{a}\n\nb]{1cm}{x}", kX, ""},
        CommandCase{"blanks_inside_the_width", parboxCommand, "parbox", "{ 5cm }{x}", kX, ""},
        CommandCase{"blank_before_the_text", parboxCommand, "parbox", "{5cm} {x}", kBlankX, ""},
        CommandCase{"command_blank_comes_first", parboxCommand, "parbox", "{5cm}\n{x}",
                    R"~(TexBraces "{" "}" [TexToken "x" ""] " \n")~", "", " "},
        CommandCase{"blank_after_the_name", parboxCommand, "parbox", " {5cm}{x}", "", ""},
        CommandCase{"blank_before_the_width", parboxCommand, "parbox", "[t] {5cm}{x}", "", ""},
        CommandCase{"width_is_no_value", parboxCommand, "parbox", "{wide}{x}", "", ""},
        CommandCase{"word_after_the_width", parboxCommand, "parbox", "{5cm} word", "", ""},
        CommandCase{"blank_line_after_the_width", parboxCommand, "parbox", "{5cm}\n\n{x}", "", ""},
        CommandCase{"bracket_never_closed", parboxCommand, "parbox", "[t{5cm}{x}", "", ""},
        CommandCase{"text_in_a_formula", parboxCommand, "parbox", "{1cm}{$}",
                    R"~(TexBraces "{" "}" [TexSymbol "$" ""] "")~", "", "", Mode::Math},
        CommandCase{"other_name", parboxCommand, "Parbox", "{5cm}{x}", "", ""}),
    morvane::test::caseName);

// Here a second bracket makes the read fail, since the width must follow the position directly.
// The position may hold a lone "{", which opens no group, and the width may be a glue with blanks
// around it.
INSTANTIATE_TEST_SUITE_P(
    Pbox, ParagraphBox,
    testing::Values(CommandCase{"width_and_text", pboxCommand, "pbox", "{5cm}{x} y", kX, " y"},
                    CommandCase{"position", pboxCommand, "pbox", "[t]{5cm}{x}", kX, ""},
                    CommandCase{"position_holding_a_brace", pboxCommand, "pbox", "[{]{5cm}{x}", kX, ""},
                    CommandCase{"glue_width", pboxCommand, "pbox", "{ 1cm plus 1fil }{x}", kX, ""},
                    CommandCase{"blank_before_the_text", pboxCommand, "pbox", "{5cm} {x}", kBlankX, ""},
                    CommandCase{"command_blank", pboxCommand, "pbox", "{5cm}{x}", kBlankX, "", " "},
                    CommandCase{"second_bracket", pboxCommand, "pbox", "[t][b]{5cm}{x}", "", ""},
                    CommandCase{"blank_after_the_name", pboxCommand, "pbox", " {5cm}{x}", "", ""},
                    CommandCase{"blank_after_the_position", pboxCommand, "pbox", "[t] {5cm}{x}", "", ""},
                    CommandCase{"bracket_never_closed", pboxCommand, "pbox", "[t{5cm}{x}", "", ""},
                    CommandCase{"width_is_no_value", pboxCommand, "pbox", "{x}{y}", "", ""},
                    CommandCase{"text_never_closed", pboxCommand, "pbox", "[t]{5cm}{x", "", ""},
                    CommandCase{"starred_name", pboxCommand, "pbox*", "{5cm}{x}", "", ""}),
    morvane::test::caseName);

// "{5cm}" fills columns 1 to 5, so the group starts at 6 with its blank, has "x" at 8 and stops at
// 10. The Point{1, 1} given for the command does not show up in the result, but the command's
// blank does: it joins the group's own to make two.
TEST(ParagraphBox, TheGroupKeepsItsOwnPositions) {
  auto p = morvane::test::parseWithGrammar("{5cm} {x}", [](const Cursor& at, Env& env) {
    return parboxCommand(at, env, Mode::Tex, Point{1, 1}, Text::copy(U" ", env.arena), U"parbox");
  });
  EXPECT_EQ(p.full, R"~(TexBraces (Start 1 6) (Stop 1 10) "{" "}" [TexToken (Start 1 8) (Stop 1 9) "x" ""] "  ")~");
}

}  // namespace
}  // namespace morvane::layout::test
