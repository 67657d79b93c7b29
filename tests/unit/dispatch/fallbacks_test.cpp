#include "dispatch/fallbacks.hpp"

#include <gtest/gtest.h>

#include "dispatch_fixture.hpp"

namespace morvane::dispatch::test {
namespace {

// What the elements of an input become; `tree` is the printed root without positions.
struct TreeCase {
  const char* name;
  std::string input;
  // Written without the leading "Tex " that the test adds. The last string of a printed node is
  // the blank text kept before it, so the 5 of `\or 5` prints as TexDigit "5" " ", while blanks
  // before a counted argument are dropped.
  std::string tree;
  Mode mode = Mode::Tex;
};
void PrintTo(const TreeCase& c, std::ostream* os) { *os << c.name; }

class Fallback : public testing::TestWithParam<TreeCase> {};
TEST_P(Fallback, ShapesTheCommand) {
  auto p = elements(GetParam().input, GetParam().mode);
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.tree, "Tex " + GetParam().tree);
}

// Counted names take exactly their number of elements, whatever those are. \section has one option
// and one argument, so [S] is read and dropped and {L} is kept; \textbf takes only the x of xy,
// and even a paragraph break or a closing brace. In `{w \textbf}` that leaves the group unclosed,
// so its opening brace becomes a plain symbol. With no element left the command fails as a whole,
// and its backslash and letters are read one by one.
INSTANTIATE_TEST_SUITE_P(
    TableCounts, Fallback,
    testing::Values(
        TreeCase{"one_counted_group", R"(\emph{w})",
                 R"([TexCommand "\\emph" [TexBraces "{" "}" [TexToken "w" ""] ""] ""])"},
        TreeCase{"blanks_before_a_counted_argument_dropped", R"(\emph  {w})",
                 R"([TexCommand "\\emph" [TexBraces "{" "}" [TexToken "w" ""] ""] ""])"},
        TreeCase{"option_dropped", R"(\section[S]{L})",
                 R"([TexCommand "\\section" [TexBraces "{" "}" [TexToken "L" ""] ""] ""])"},
        TreeCase{"absent_option", R"(\section*{L})",
                 R"([TexCommand "\\section*" [TexBraces "{" "}" [TexToken "L" ""] ""] ""])"},
        TreeCase{"a_counted_argument_is_one_element", R"(\textbf xy)",
                 R"([TexCommand "\\textbf" [TexToken "x" ""] "",TexToken "y" ""])"},
        TreeCase{
            "two_counted_arguments", R"(\settowidth{a}{b})",
            R"([TexCommand "\\settowidth" [TexBraces "{" "}" [TexToken "a" ""] "",TexBraces "{" "}" [TexToken "b" ""] ""] ""])"},
        TreeCase{
            "one_counted_and_a_sibling", R"(\cpagerefrange{a}{b})",
            R"([TexCommand "\\cpagerefrange" [TexBraces "{" "}" [TexToken "a" ""] ""] "",TexBraces "{" "}" [TexToken "b" ""] ""])"},
        TreeCase{"count_zero_leaves_the_group", R"(\noindent{x})",
                 R"([TexCommand "\\noindent" [] "",TexBraces "{" "}" [TexToken "x" ""] ""])"},
        TreeCase{"a_blank_line_is_a_counted_argument", "\\textbf\n\nx",
                 R"([TexCommand "\\textbf" [TexPar "\\par" "\n\n"] "",TexToken "x" ""])"},
        TreeCase{"a_closing_brace_is_a_counted_argument", R"({w \textbf})",
                 R"([TexSymbol "{" "",TexToken "w" "",TexCommand "\\textbf" [TexSymbol "}" ""] " "])"},
        TreeCase{
            "too_few_elements_left", R"(a \textbf )",
            R"([TexToken "a" "",TexSymbol "\\" " ",TexToken "t" "",TexToken "e" "",TexToken "x" "",TexToken "t" "",TexToken "b" "",TexToken "f" ""])"},
        TreeCase{
            "conditional_markers_take_nothing", R"(\else{b}\fi[c]\or 5)",
            R"([TexCommand "\\else" [] "",TexBraces "{" "}" [TexToken "b" ""] "",TexCommand "\\fi" [] "",TexSymbol "[" "",TexToken "c" "",TexSymbol "]" "",TexCommand "\\or" [] "",TexDigit "5" " "])"}),
    morvane::test::caseName);

// A name without a count takes groups and brackets until something else comes. The last three
// cases show names that never reach the value guess: `\large 12` leaves two digits as siblings,
// where `\foo 12` would take 12 as one value.
INSTANTIATE_TEST_SUITE_P(
    GenericArguments, Fallback,
    testing::Values(
        TreeCase{
            "every_group_and_bracket", R"(\foo{a}[b]{c} d)",
            R"([TexCommand "\\foo" [TexBraces "{" "}" [TexToken "a" ""] "",TexBraces "[" "]" [TexToken "b" ""] "",TexBraces "{" "}" [TexToken "c" ""] ""] "",TexToken "d" " "])"},
        TreeCase{"a_blank_line_stops_them", "\\foo\n\n{a}",
                 R"([TexCommand "\\foo" [] "",TexPar "\\par" "\n\n",TexBraces "{" "}" [TexToken "a" ""] ""])"},
        TreeCase{
            "an_unclosed_bracket_is_no_argument", R"(\foo{a}[b)",
            R"([TexCommand "\\foo" [TexBraces "{" "}" [TexToken "a" ""] ""] "",TexSymbol "[" "",TexToken "b" ""])"},
        TreeCase{"font_switch_takes_no_value", R"(\large 12)",
                 R"([TexCommand "\\large" [] "",TexDigit "1" " ",TexDigit "2" ""])"},
        TreeCase{"renderer_name_takes_no_value", R"(\item 10)",
                 R"([TexCommand "\\item" [] "",TexDigit "1" " ",TexDigit "0" ""])"},
        TreeCase{"a_counted_name_takes_no_value", R"(\textbf 3pt)",
                 R"([TexCommand "\\textbf" [TexDigit "3" ""] "",TexToken "p" "",TexToken "t" ""])"}),
    morvane::test::caseName);

// The value is tried before generic arguments, so `\frac{1}{2}` takes 1 without its braces and
// leaves {2} as a sibling. Digits right after the name are skipped first: `\foo2 3pt` yields 3pt.
// In `\foo2fil` that skip leaves only fil, which is no value, so glue is read from the end of the
// name and gives 2fil.
INSTANTIATE_TEST_SUITE_P(
    ValueArgument, Fallback,
    testing::Values(
        TreeCase{"value_after_blanks", R"(\foo 3pt x)",
                 R"([TexCommand "\\foo" [TexDimention "3pt" " "] "",TexToken "x" " "])"},
        TreeCase{"braced_value", R"(\foo{12}x)", R"([TexCommand "\\foo" [TexDimention "12" ""] "",TexToken "x" ""])"},
        TreeCase{"a_value_takes_one_of_two_groups", R"(\frac{1}{2})",
                 R"([TexCommand "\\frac" [TexDimention "1" ""] "",TexBraces "{" "}" [TexDigit "2" ""] ""])"},
        TreeCase{"digits_after_the_name_dropped", R"(\foo2 3pt)",
                 R"([TexCommand "\\foo" [TexDimention "3pt" " "] ""])"},
        TreeCase{"glue_when_the_digits_leave_no_value", R"(\foo2fil)",
                 R"([TexCommand "\\foo" [TexToken "2fil" ""] ""])"},
        TreeCase{
            "no_value_then_generic_arguments", R"(\foo{bar})",
            R"([TexCommand "\\foo" [TexBraces "{" "}" [TexToken "b" "",TexToken "a" "",TexToken "r" ""] ""] ""])"}),
    morvane::test::caseName);

// In a formula the arguments stay siblings of the command.
INSTANTIATE_TEST_SUITE_P(
    Formula, Fallback,
    testing::Values(
        TreeCase{"counted_name", R"(\mathrm{d})",
                 R"([TexCommand "\\mathrm" [] "",TexBraces "{" "}" [TexToken "d" ""] ""])", Mode::Math},
        TreeCase{
            "two_groups", R"(\frac{1}{2})",
            R"([TexCommand "\\frac" [] "",TexBraces "{" "}" [TexDigit "1" ""] "",TexBraces "{" "}" [TexDigit "2" ""] ""])",
            Mode::Math},
        TreeCase{"no_value", R"(\foo 3)", R"([TexCommand "\\foo" [] "",TexDigit "3" " "])", Mode::Math},
        TreeCase{"counted_name_at_the_end", R"(\textbf)", R"([TexCommand "\\textbf" [] ""])", Mode::Math}),
    morvane::test::caseName);

// The value fallback with the real value readers.
class WithValueReaders : public testing::TestWithParam<TreeCase> {};
TEST_P(WithValueReaders, TakesTheValue) {
  auto p = elements(GetParam().input, GetParam().mode, realGrammar());
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.tree, "Tex " + GetParam().tree);
}

// Glue is read whole but only its first part is kept: after `3pt plus 1fil` the next node is x. A
// unit counts only if it does not split a word, so `2 emu` gives 2 and leaves e, m and u as
// tokens.
INSTANTIATE_TEST_SUITE_P(
    Cases, WithValueReaders,
    testing::Values(
        TreeCase{"dimension", R"(\foo 3pt x)", R"([TexCommand "\\foo" [TexDimention "3pt" " "] "",TexToken "x" " "])"},
        TreeCase{"number_leaves_its_blanks", R"(\foo 12 ab)",
                 R"([TexCommand "\\foo" [TexDimention "12" " "] "",TexToken "a" " ",TexToken "b" ""])"},
        TreeCase{"glue_part_read", R"(\foo 3pt plus 1fil x)",
                 R"([TexCommand "\\foo" [TexDimention "3pt" " "] "",TexToken "x" " "])"},
        TreeCase{"glue_path_from_the_name", R"(\foo2pt)", R"([TexCommand "\\foo" [TexToken "2pt" ""] ""])"},
        TreeCase{"unit_that_cuts_a_word_left", R"(\foo 2 emu)",
                 R"([TexCommand "\\foo" [TexDimention "2" " "] "",TexToken "e" " ",TexToken "m" "",TexToken "u" ""])"},
        TreeCase{"glue_unit_that_cuts_a_word_left", R"(\foo2emu)",
                 R"([TexCommand "\\foo" [TexToken "2" ""] "",TexToken "e" "",TexToken "m" "",TexToken "u" ""])"},
        TreeCase{"no_value", R"(\foo x)", R"([TexCommand "\\foo" [] "",TexToken "x" " "])"},
        TreeCase{"no_value_in_a_formula", R"(\foo 3)", R"([TexCommand "\\foo" [] "",TexDigit "3" " "])", Mode::Math}),
    morvane::test::caseName);

TEST(Fallbacks, PositionsOfTableArguments) {
  auto p = elements(R"(x \section[S]{L} y)", Mode::Tex);
  // Start includes the blanks before a node and Stop is one past its last character: the command
  // starts at the blank in column 2 and stops at 17, after the brace in column 16.
  EXPECT_EQ(p.full,
            "Tex (Start 1 1) (Stop 1 19) [TexToken (Start 1 1) (Stop 1 2) \"x\" \"\","
            "TexCommand (Start 1 2) (Stop 1 17) \"\\\\section\" [TexBraces (Start 1 14) (Stop 1 17) \"{\" \"}\" "
            "[TexToken (Start 1 15) (Stop 1 16) \"L\" \"\"] \"\"] \" \","
            "TexToken (Start 1 17) (Stop 1 19) \"y\" \" \"]");
  // A dropped option still moves the end of the command.
  auto option = elements(R"(\lstinline[x] y)", Mode::Tex);
  // The name ends at column 10 and [x] fills 11 to 13, hence Stop 14 with an empty argument list.
  EXPECT_EQ(option.full,
            "Tex (Start 1 1) (Stop 1 16) [TexCommand (Start 1 1) (Stop 1 14) \"\\\\lstinline\" [] \"\","
            "TexToken (Start 1 14) (Stop 1 16) \"y\" \" \"]");
}

TEST(Fallbacks, PositionsOfValueArguments) {
  // The dimension starts after the dropped digits, the glue token right after the name.
  auto dimension = elements(R"(\foo2 3pt)", Mode::Tex);
  // The dropped 2 is column 5, so the dimension starts at the blank in column 6.
  EXPECT_EQ(dimension.full,
            "Tex (Start 1 1) (Stop 1 10) [TexCommand (Start 1 1) (Stop 1 10) \"\\\\foo\" "
            "[TexDimention (Start 1 6) (Stop 1 10) \"3pt\" \" \"] \"\"]");
  auto glue = elements(R"(\foo2fil)", Mode::Tex);
  EXPECT_EQ(glue.full,
            "Tex (Start 1 1) (Stop 1 9) [TexCommand (Start 1 1) (Stop 1 9) \"\\\\foo\" "
            "[TexToken (Start 1 5) (Stop 1 9) \"2fil\" \"\"] \"\"]");
}

TEST(Fallbacks, PlainCommandStopsAtTheName) {
  auto p = elements(R"( \frac{1})", Mode::Math);
  // Cuts the text before the group, so only the root and the command are compared. The command
  // stops at 7, where {1} begins.
  EXPECT_EQ(p.full.substr(0, p.full.find(",TexBraces")),
            "Tex (Start 1 1) (Stop 1 10) [TexCommand (Start 1 1) (Stop 1 7) \"\\\\frac\" [] \" \"");
}

}  // namespace
}  // namespace morvane::dispatch::test
