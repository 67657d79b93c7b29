#include "layout/boxes.hpp"

#include <gtest/gtest.h>

#include "registers/values.hpp"
#include "unit/math/grammar_cases.hpp"

namespace morvane::layout {
namespace {

// Cases marked `values` read a size, a factor or a lift: they wait for the
// value readers and are skipped while those cannot read "1pt".
bool valueReadersBuilt() {
  test::Harness h("1pt");
  return registers::parseRegisterValue(h.start(), h.env, registers::ValueMode::Tex).ok;
}

using CommandReader = Reply<const Tex*> (*)(const Cursor&, Env&, Mode, Point, Text, TextView);

struct BoxCase {
  const char* name;
  CommandReader reader;
  std::string command;  // the name after the backslash
  std::string input;    // what follows the name
  std::string tree;     // empty: fails without consuming input
  std::string rest;
  bool values = false;
  Mode mode = Mode::Tex;
  std::string blank = "";  // the blank text read before the command
};
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

void runCase(const BoxCase& c) {
  if (c.values && !valueReadersBuilt()) GTEST_SKIP() << "waits for the value readers";
  const std::u32string name = test::chars(c.command);
  const std::u32string blank = test::chars(c.blank);
  auto p = test::parseWithGrammar(c.input, [&](const Cursor& at, Env& env) {
    return c.reader(at, env, c.mode, Point{1, 1}, Text::copy(blank, env.arena), name);
  });
  if (c.tree.empty()) {
    EXPECT_FALSE(p.ok) << p.tree;
    EXPECT_FALSE(p.consumed);
    return;
  }
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_EQ(p.tree, c.tree);
  EXPECT_EQ(p.rest, c.rest);
}

constexpr const char* kWord =
    R"~(TexBraces "{" "}" [TexToken "w" "",TexToken "o" "",TexToken "r" "",TexToken "d" ""] "")~";

class BoxCommand : public testing::TestWithParam<BoxCase> {};
TEST_P(BoxCommand, KeepsOnlyTheTextGroup) { runCase(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Cases, BoxCommand,
    testing::Values(
        BoxCase{"group", boxCommand, "mbox", "{word}", std::string(R"~(TexCommand "\\mbox" [)~") + kWord + R"~(] "")~",
                ""},
        BoxCase{"blank_before_the_command_is_kept", boxCommand, "fbox", "{word}",
                std::string(R"~(TexCommand "\\fbox" [)~") + kWord + R"~(] " ")~", "", false, Mode::Tex, " "},
        BoxCase{"size_to", boxCommand, "hbox", " to 3cm{word}",
                std::string(R"~(TexCommand "\\hbox" [)~") + kWord + R"~(] "")~", "", true},
        BoxCase{"size_spread", boxCommand, "vbox", " spread 2pt {word}",
                std::string(R"~(TexCommand "\\vbox" [)~") + kWord + R"~(] "")~", "", true},
        BoxCase{"size_in", boxCommand, "hbox", " in 2cm{word}",
                std::string(R"~(TexCommand "\\hbox" [)~") + kWord + R"~(] "")~", "", true},
        BoxCase{"size_and_value", boxCommand, "hbox", " to 3cm 2cm{word}",
                std::string(R"~(TexCommand "\\hbox" [)~") + kWord + R"~(] "")~", "", true},
        BoxCase{"size_without_group", boxCommand, "hbox", " to 3cm", R"~(TexCommand "\\hbox" [] "")~", "", true},
        BoxCase{"keyword_without_value", boxCommand, "hbox", " tox{y}", R"~(TexCommand "\\hbox" [] "")~", "tox{y}"},
        BoxCase{"leading_value", boxCommand, "rotatebox", "{90}{word}",
                std::string(R"~(TexCommand "\\rotatebox" [)~") + kWord + R"~(] "")~", "", true},
        BoxCase{"braced_number_is_the_value", boxCommand, "fbox", "{12}", R"~(TexCommand "\\fbox" [] "")~", "", true},
        BoxCase{"braced_text_is_no_value", boxCommand, "fbox", "{1 apple}",
                R"~(TexCommand "\\fbox" [TexBraces "{" "}" [TexDigit "1" "",TexToken "a" " ",TexToken "p" "",)~"
                R"~(TexToken "p" "",TexToken "l" "",TexToken "e" ""] ""] "")~",
                ""},
        BoxCase{"options_are_dropped", boxCommand, "fbox", "[x][y]{word}",
                std::string(R"~(TexCommand "\\fbox" [)~") + kWord + R"~(] "")~", ""},
        BoxCase{"blank_then_no_group", boxCommand, "mbox", " x", R"~(TexCommand "\\mbox" [] "")~", "x"},
        BoxCase{"blank_line_stops_it", boxCommand, "mbox", "\n\n{x}", R"~(TexCommand "\\mbox" [] "")~", "\n\n{x}"},
        BoxCase{"line_end_before_the_group", boxCommand, "mbox", "\n{x}",
                R"~(TexCommand "\\mbox" [TexBraces "{" "}" [TexToken "x" ""] ""] "")~", ""},
        BoxCase{
            "text_is_running_text_in_a_formula", boxCommand, "mbox", "{a $b$}",
            R"~(TexCommand "\\mbox" [TexBraces "{" "}" [TexToken "a" "",TexMath "$" "$" [TexToken "b" ""] " "] ""] "")~",
            "", false, Mode::Math},
        // In a formula each option attempt takes only a "[".
        BoxCase{"options_in_a_formula", boxCommand, "fbox", "[x]{y}", R"~(TexCommand "\\fbox" [] "")~", "x]{y}", false,
                Mode::Math},
        BoxCase{"unlisted_name", boxCommand, "makebox", "{x}", "", ""},
        BoxCase{"starred_name", boxCommand, "mbox*", "{x}", "", ""},
        BoxCase{"other_case", boxCommand, "MBox", "{x}", "", ""}),
    test::caseName);

TEST(BoxCommand, StopsAfterWhatItRead) {
  auto p = test::parseWithGrammar("{ab} c", [](const Cursor& at, Env& env) {
    return boxCommand(at, env, Mode::Tex, Point{1, 1}, Text(), U"mbox");
  });
  EXPECT_EQ(p.full, R"~(TexCommand (Start 1 1) (Stop 1 5) "\\mbox" [TexBraces (Start 1 1) (Stop 1 5) "{" "}" )~"
                    R"~([TexToken (Start 1 2) (Stop 1 3) "a" "",TexToken (Start 1 3) (Stop 1 4) "b" ""] ""] "")~");
}

TEST(BoxCommandNames, AreSeventeenWholeNames) {
  EXPECT_EQ(std::size(boxCommandNames), 17u);
  for (TextView name : {U"vtop", U"fbox", U"scalebox", U"parbox", U"shadowbox", U"stopririzovibox"}) {
    EXPECT_TRUE(isBoxCommandName(name));
  }
  for (TextView name : {U"makebox", U"resizebox", U"pbox", U"mbox*", U"MBox", U"box"}) {
    EXPECT_FALSE(isBoxCommandName(name));
  }
}

const std::string kX = R"~(TexBraces "{" "}" [TexToken "x" ""] "")~";
const std::string kBlankX = R"~(TexBraces "{" "}" [TexToken "x" ""] " ")~";

class GroupStandsIn : public testing::TestWithParam<BoxCase> {};
TEST_P(GroupStandsIn, ForTheCommand) { runCase(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Makebox, GroupStandsIn,
    testing::Values(BoxCase{"group", makeboxCommand, "makebox", "{x}", kX, ""},
                    BoxCase{"width", makeboxCommand, "makebox", "[3cm]{x}", kX, "", true},
                    BoxCase{"width_and_position", makeboxCommand, "makebox", "[3cm][l]{x}", kX, "", true},
                    BoxCase{"blank_inside_the_width", makeboxCommand, "makebox", "[ 3cm]{x}", kX, "", true},
                    BoxCase{"position_alone", makeboxCommand, "makebox", "[l]{x}", kX, ""},
                    BoxCase{"blank_before_the_group", makeboxCommand, "makebox", "[l] {x}", kBlankX, ""},
                    BoxCase{"position_then_width", makeboxCommand, "makebox", "[l][3cm]{x}", "", ""},
                    BoxCase{"blank_between_brackets", makeboxCommand, "makebox", "[3cm] [l]{x}", "", "", true},
                    BoxCase{"blank_before_the_first_bracket", makeboxCommand, "makebox", " [l]{x}", "", ""},
                    BoxCase{"bracket_ends_the_position", makeboxCommand, "makebox", "[a]b]{x}", "", ""},
                    BoxCase{"braces_do_not_protect_a_bracket", makeboxCommand, "makebox", "[{a]}]{x}", "", ""},
                    BoxCase{"bracket_never_closed", makeboxCommand, "makebox", "[l{x}", "", ""},
                    BoxCase{"three_brackets", makeboxCommand, "makebox", "[1cm][l][r]{x}", "", "", true},
                    BoxCase{"no_group", makeboxCommand, "makebox", "x", "", ""},
                    BoxCase{"unclosed_group", makeboxCommand, "makebox", "{x", "", ""},
                    BoxCase{"framebox_reads_the_same", frameboxCommand, "framebox", "[3cm][l]{x}", kX, "", true},
                    BoxCase{"other_name", makeboxCommand, "makebox*", "{x}", "", ""}),
    test::caseName);

INSTANTIATE_TEST_SUITE_P(Circle, GroupStandsIn,
                         testing::Values(BoxCase{"number_stays", circleCommand, "circle", "{12}",
                                                 R"~(TexBraces "{" "}" [TexDigit "1" "",TexDigit "2" ""] "")~", ""},
                                         BoxCase{"starred", circleCommand, "circle*", "{x}", kX, ""},
                                         BoxCase{"no_group", circleCommand, "circle", " 12", "", ""}),
                         test::caseName);

INSTANTIATE_TEST_SUITE_P(
    Raisebox, GroupStandsIn,
    testing::Values(BoxCase{"lift", raiseboxCommand, "raisebox", "{1ex}{x}", kX, "", true},
                    BoxCase{"height", raiseboxCommand, "raisebox", "{1ex}[2ex]{x}", kX, "", true},
                    BoxCase{"height_and_depth", raiseboxCommand, "raisebox", "{1ex}[2ex][0pt]{x}", kX, "", true},
                    BoxCase{"blanks_inside", raiseboxCommand, "raisebox", "{ 1ex }[ 2ex ]{x}", kX, "", true},
                    BoxCase{"blank_before_the_group", raiseboxCommand, "raisebox", "{1ex} {x}", kBlankX, "", true},
                    BoxCase{"lift_with_plus", raiseboxCommand, "raisebox", "{1ex plus 2pt}{x}", kX, "", true},
                    BoxCase{"empty_group", raiseboxCommand, "raisebox", "{1ex}{}", R"~(TexBraces "{" "}" [] "")~", "",
                            true},
                    BoxCase{"lift_is_no_value", raiseboxCommand, "raisebox", "{x}{word}", "", "", true},
                    BoxCase{"blank_before_the_lift", raiseboxCommand, "raisebox", " {1ex}{x}", "", "", true},
                    BoxCase{"blank_before_a_bracket", raiseboxCommand, "raisebox", "{1ex} [2ex]{x}", "", "", true},
                    BoxCase{"unclosed_bracket", raiseboxCommand, "raisebox", "{1ex}[2ex{x}", "", "", true},
                    BoxCase{"three_brackets", raiseboxCommand, "raisebox", "{1ex}[1pt][2pt][3pt]{x}", "", "", true}),
    test::caseName);

INSTANTIATE_TEST_SUITE_P(
    Resizebox, GroupStandsIn,
    testing::Values(BoxCase{"two_sizes", resizeboxCommand, "resizebox", "{1cm}{2cm}{x}", kX, "", true},
                    BoxCase{"natural_height", resizeboxCommand, "resizebox", "{\\textwidth}{!}{x}", kX, "", true},
                    BoxCase{"natural_width", resizeboxCommand, "resizebox", "{!}{1cm}{x}", kX, "", true},
                    BoxCase{"both_natural", resizeboxCommand, "resizebox", "{ ! }{!} {x}", kBlankX, ""},
                    BoxCase{"blanks_inside", resizeboxCommand, "resizebox", "{ 1cm }{ 2cm } {x}", kBlankX, "", true},
                    BoxCase{"blank_before_the_width", resizeboxCommand, "resizebox", " {1cm}{2cm}{x}", "", "", true},
                    BoxCase{"blank_between_the_sizes", resizeboxCommand, "resizebox", "{1cm} {2cm}{x}", "", "", true},
                    BoxCase{"text_after_a_value", resizeboxCommand, "resizebox", "{1cm 2}{2cm}{x}", "", "", true},
                    BoxCase{"no_group", resizeboxCommand, "resizebox", "{!}{!}word", "", ""},
                    BoxCase{"unclosed_group", resizeboxCommand, "resizebox", "{!}{!}{x", "", ""}),
    test::caseName);

INSTANTIATE_TEST_SUITE_P(
    Scalebox, GroupStandsIn,
    testing::Values(
        BoxCase{"decimal_factor", scaleboxCommand, "scalebox", "{0.5}{x}", kX, "", true},
        BoxCase{"whole_factor", scaleboxCommand, "scalebox", "{2}{x}", kX, "", true},
        BoxCase{"vertical_factor", scaleboxCommand, "scalebox", "{0.5}[2]{x}", kX, "", true},
        BoxCase{"blank_before_the_vertical_factor", scaleboxCommand, "scalebox", "{0.5} [2]{x}", "", "", true},
        BoxCase{"vertical_factor_is_no_value", scaleboxCommand, "scalebox", "{0.5}[x]{y}", "", "", true},
        BoxCase{"empty_group", scaleboxCommand, "scalebox", "{2}{}", R"~(TexBraces "{" "}" [] "")~", "", true},
        BoxCase{"factor_is_no_value", scaleboxCommand, "scalebox", "{x}{y}", "", "", true}),
    test::caseName);

// The group stands for the whole command, so it takes the blanks that were
// read before the command, in front of its own.
INSTANTIATE_TEST_SUITE_P(
    CommandBlank, GroupStandsIn,
    testing::Values(BoxCase{"makebox", makeboxCommand, "makebox", "{x}", kBlankX, "", false, Mode::Tex, " "},
                    BoxCase{"both_blanks", makeboxCommand, "makebox", " {x}",
                            R"~(TexBraces "{" "}" [TexToken "x" ""] "\n ")~", "", false, Mode::Tex, "\n"},
                    BoxCase{"circle", circleCommand, "circle", "{x}", kBlankX, "", false, Mode::Tex, " "},
                    BoxCase{"resizebox", resizeboxCommand, "resizebox", "{!}{!}{x}", kBlankX, "", false, Mode::Tex,
                            " "},
                    BoxCase{"raisebox", raiseboxCommand, "raisebox", "{1pt}{x}", kBlankX, "", true, Mode::Tex, " "}),
    test::caseName);

TEST(GroupStandsIn, KeepsTheGroupPositions) {
  auto p = test::parseWithGrammar(" {x}", [](const Cursor& at, Env& env) {
    return makeboxCommand(at, env, Mode::Tex, Point{1, 1}, Text::copy(U" ", env.arena), U"makebox");
  });
  EXPECT_EQ(p.full, R"~(TexBraces (Start 1 1) (Stop 1 5) "{" "}" [TexToken (Start 1 3) (Stop 1 4) "x" ""] "  ")~");
}

TEST(GroupStandsIn, ReadsTheGroupInTheCommandsMode) {
  auto p = test::parseWithGrammar("{$x$}", [](const Cursor& at, Env& env) {
    return circleCommand(at, env, Mode::Math, Point{1, 1}, Text(), U"circle");
  });
  EXPECT_EQ(p.tree, R"~(TexBraces "{" "}" [TexSymbol "$" "",TexToken "x" "",TexSymbol "$" ""] "")~");
}

TEST(BoxCommandAlternative, FailsWithoutConsumingForOtherNames) {
  auto p = test::parseWithGrammar("{x}", [](const Cursor& at, Env& env) {
    return boxCommandAlternative(at, env, Mode::Tex, Point{1, 1}, Text(), U"makebox");
  });
  EXPECT_FALSE(p.ok);
  EXPECT_FALSE(p.consumed);
}

}  // namespace
}  // namespace morvane::layout
