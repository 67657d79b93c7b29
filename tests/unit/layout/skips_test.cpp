/*
 * Tests the readers for skips, for a few declarations and for coloured text. The skips and
 * declarations share one fixture and are judged by the node left in their place: a blank line for
 * a vertical skip, an empty node for the others. The coloured text commands have their own
 * fixture, because they keep a command node with the text group inside. A direct parse at the end
 * checks the positions of that node.
 */
#include "layout/skips.hpp"

#include "layout_cases.hpp"

namespace morvane::layout::test {
namespace {

// In a raw string these are backslashes and letters, not line ends: the printed tree shows the
// node's two line ends in escaped form.
const std::string kBlankLine = R"~(TexEmpty "\n\n")~";

class SkipsAndDeclarations : public testing::TestWithParam<ReaderCase> {};
TEST_P(SkipsAndDeclarations, ConsumeTheirArguments) { runCase(GetParam()); }

// Horizontal space reads the same kind of value but leaves no blank line behind. A bare number is
// enough, so " 3 word" gives up only the " 3". A star after a blank and a blank line before the
// value both fail.
INSTANTIATE_TEST_SUITE_P(
    Skips, SkipsAndDeclarations,
    testing::Values(ReaderCase{"braced_length", vskipArguments, "{1cm}x", kBlankLine, "x"},
                    ReaderCase{"glue", vskipArguments, " 3pt plus 1fil minus 2pt x", kBlankLine, " x"},
                    ReaderCase{"number_then_word", vskipArguments, " 3 word", kBlankLine, " word"},
                    ReaderCase{"word", vskipArguments, " word", "", ""},
                    ReaderCase{"star_after_a_blank", vskipArguments, " *{1cm}", "", ""},
                    ReaderCase{"blank_line", vskipArguments, "\n\n1pt", "", ""},
                    ReaderCase{"same_in_a_formula", vskipArguments, "{1cm}", kBlankLine, "", Mode::Math},
                    ReaderCase{"horizontal", hspaceArguments, "{1cm} x", kEmpty, " x"},
                    ReaderCase{"horizontal_without_value", hspaceArguments, " x", "", ""}),
    morvane::test::caseName);

// Six items are taken, each a brace group, a single character or a paragraph break. In
// "{To}<---->b" the group, the "<" and the four dashes make six, so ">b" stays. A closing brace
// with no opening one counts as a character like the rest, and with fewer than six items the read
// fails.
INSTANTIATE_TEST_SUITE_P(
    Newarrow, SkipsAndDeclarations,
    testing::Values(ReaderCase{"six_groups", newarrowArguments, "{A}{B}{C}{D}{E}{F}{G}", kEmpty, "{G}"},
                    ReaderCase{"name_and_characters", newarrowArguments, "{To}<---->b", kEmpty, ">b"},
                    ReaderCase{"closing_braces_are_items", newarrowArguments, "}}}}}}x", kEmpty, "x"},
                    ReaderCase{"paragraph_break_is_an_item", newarrowArguments, "{A}{B}\n\nab{C}d", kEmpty, "d"},
                    ReaderCase{"fewer_than_six", newarrowArguments, "{A}{B}{C}", "", ""}),
    morvane::test::caseName);

// A definition needs three brace groups and takes no bracket, while a colour takes an optional
// bracket and then one group. Blanks, comments and single line ends may stand between the parts.
// The colour must be in braces, so " red" fails rather than taking the letter "r".
INSTANTIATE_TEST_SUITE_P(
    Colours, SkipsAndDeclarations,
    testing::Values(ReaderCase{"definecolor", definecolorArguments, "{x}{rgb}{1,0,0}y", kEmpty, "y"},
                    ReaderCase{"definecolor_with_blanks", definecolorArguments, " {x} {rgb}%c\n{1}", kEmpty, ""},
                    ReaderCase{"definecolor_two_groups", definecolorArguments, "{x}{rgb} y", "", ""},
                    ReaderCase{"definecolor_bracket", definecolorArguments, "[x]{y}{rgb}{1}", "", ""},
                    ReaderCase{"color", colorArguments, "{red}x", kEmpty, "x"},
                    ReaderCase{"color_with_model", colorArguments, " [rgb] {1,0,0} x", kEmpty, " x"},
                    ReaderCase{"color_name_without_braces", colorArguments, " red", "", ""},
                    ReaderCase{"color_bracket_never_closed", colorArguments, "[rgb{1}", "", ""},
                    ReaderCase{"color_blank_line", colorArguments, "\n\n{red}", "", ""},
                    ReaderCase{"color_in_a_formula", colorArguments, "{red}", kEmpty, "", Mode::Math}),
    morvane::test::caseName);

// This is a std::string so that the expected trees below can be joined around it with "+", which
// two plain literals do not allow.
const std::string kWarning = R"~(TexBraces "{" "}" [TexToken "W" ""] "")~";

class ColouredText : public testing::TestWithParam<CommandCase> {};
TEST_P(ColouredText, KeepsOnlyTheText) { runCase(GetParam()); }

// textcolorCommand serves two names and keeps the one it was given, whereas fcolorboxCommand drops
// both its colours and comes out as \colorbox. Only the first of them accepts a model in brackets.
// The blank before the text group is dropped too: in model_and_blanks the " " at the end of the
// tree is the one handed to the command. An empty text group is valid, a missing one is not.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColouredText,
    testing::Values(CommandCase{"textcolor", textcolorCommand, "textcolor", "{red}{W}x",
                                R"~(TexCommand "\\textcolor" [)~" + kWarning + R"~(] "")~", "x"},
                    CommandCase{"model_and_blanks", textcolorCommand, "textcolor", " [rgb] {1,0,0} %c\n{W}",
                                R"~(TexCommand "\\textcolor" [)~" + kWarning + R"~(] " ")~", "", " "},
                    CommandCase{"colorbox", textcolorCommand, "colorbox", "{red}{W}",
                                R"~(TexCommand "\\colorbox" [)~" + kWarning + R"~(] "")~", ""},
                    CommandCase{"fcolorbox", fcolorboxCommand, "fcolorbox", "{red}{blue} {W}",
                                R"~(TexCommand "\\colorbox" [)~" + kWarning + R"~(] "")~", ""},
                    CommandCase{"empty_text", textcolorCommand, "textcolor", "{red}{}",
                                R"~(TexCommand "\\textcolor" [TexBraces "{" "}" [] ""] "")~", ""},
                    CommandCase{"text_in_a_formula", textcolorCommand, "textcolor", "{red}{$}",
                                R"~(TexCommand "\\textcolor" [TexBraces "{" "}" [TexSymbol "$" ""] ""] "")~", "", "",
                                Mode::Math},
                    CommandCase{"fcolorbox_with_a_model", fcolorboxCommand, "fcolorbox", "[rgb]{r}{b}{W}", "", ""},
                    CommandCase{"blank_line_before_the_text", textcolorCommand, "textcolor", "{red}\n\n{W}", "", ""},
                    CommandCase{"no_text", textcolorCommand, "textcolor", "{red}", "", ""},
                    CommandCase{"bracket_never_closed", textcolorCommand, "textcolor", "[rgb{red}{W}", "", ""},
                    CommandCase{"starred_name", textcolorCommand, "textcolor*", "{red}{W}", "", ""}),
    morvane::test::caseName);

// "{red}" fills columns 1 to 5 and the blank is column 6, so the group starts at 7, on its brace,
// and both nodes stop at 10. The command starts at the Point passed in, not at the group.
TEST(ColouredText, EndsAfterTheTextGroup) {
  auto p = morvane::test::parseWithGrammar("{red} {W} x", [](const Cursor& at, Env& env) {
    return textcolorCommand(at, env, Mode::Tex, Point{1, 1}, Text(), U"textcolor");
  });
  EXPECT_EQ(p.full, R"~(TexCommand (Start 1 1) (Stop 1 10) "\\textcolor" [TexBraces (Start 1 7) (Stop 1 10) "{" "}" )~"
                    R"~([TexToken (Start 1 8) (Stop 1 9) "W" ""] ""] "")~");
}

}  // namespace
}  // namespace morvane::layout::test
