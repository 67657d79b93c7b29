// The conditionals in the whole grammar: the nodes they leave in the tree and
// what the element parser reads from the text they put back, in both modes.
#include "conditionals/conditionals.hpp"

#include <gtest/gtest.h>

#include "parse_case.hpp"
#include "parser/element.hpp"
#include "pipeline/conversion.hpp"

namespace morvane::conditionals {
namespace {

/// The printed elements of `input`, without positions, each on a line.
std::string elementsOf(std::string_view input, bool errorsOn) {
  test::Harness h(input, errorsOn);
  // The grammar has to be in place before parsing starts, as the tests need the conditionals to be
  // reached through the ordinary element parser.
  h.env.grammar = &pipeline::morvaneGrammar();
  auto r = parser::parseDocument(h.start(), h.env);
  // A failed parse becomes a plain string, so it appears as a mismatch in the test output and the
  // missing tree is not touched.
  if (!r.ok) return "no parse";
  std::string printed;
  // Only the root's children are printed, so the expected strings do not mention the root.
  for (const Tex* element : r.value->as<TexRoot>().contents) {
    std::string one;
    showTexNode(0, *element, one);
    // The newline follows the last element as well, so an expected string for a non-empty tree has
    // to end with "\n".
    printed += test::withoutPositions(one) + "\n";
  }
  return printed;
}

struct TreeCase {
  const char* name;
  std::string input;
  std::string elements;
};
void PrintTo(const TreeCase& c, std::ostream* os) { *os << c.name; }
class ConditionalTree : public testing::TestWithParam<TreeCase> {};

TEST_P(ConditionalTree, LeavesItsNodeAndThePartItKeeps) {
  // Recording errors must not change the tree, so one expected string serves both modes.
  for (bool errorsOn : {true, false})
    EXPECT_EQ(elementsOf(GetParam().input, errorsOn), GetParam().elements) << errorsOn;
}

// In the first row the kept text starts at \else, which the element parser then reads as an
// ordinary command. The blank before \iffalse stays on the empty node, whereas \ifnum leaves that
// node bare and hands the blank to b. Without a closing \fi, \ifx becomes a plain command and its
// operands are read as elements of their own.
INSTANTIATE_TEST_SUITE_P(
    Running, ConditionalTree,
    testing::Values(
        TreeCase{"iffalse_keeps_the_blank_before_it", "a \\iffalse b\\else c\\fi",
                 "TexToken \"a\" \"\"\nTexEmpty \" \"\nTexCommand \"\\\\else\" [] \"\"\nTexToken \"c\" \" \"\n"},
        TreeCase{"ifnum_puts_the_blank_back_in_front", "a \\ifnum1<2 b\\fi",
                 "TexToken \"a\" \"\"\nTexEmpty \"\"\nTexToken \"b\" \" \"\n"},
        TreeCase{"ifx_without_blank_is_the_empty_node", "\\ifx\\a\\b c\\fi", "TexEmpty \"\"\nTexToken \"c\" \"\"\n"},
        TreeCase{"unclosed_is_a_plain_command", "\\ifx\\c\\d e",
                 "TexCommand \"\\\\ifx\" [] \"\"\nTexCommand \"\\\\c\" [] \"\"\nTexCommand \"\\\\d\" [] \"\"\n"
                 "TexToken \"e\" \" \"\n"}),
    test::caseName);

// The node and the kept part both land inside the formula's own list. \ifmmode keeps x and drops
// \else with what follows it, while \ifx keeps the text from \else on and drops u^2.
INSTANTIATE_TEST_SUITE_P(
    Formula, ConditionalTree,
    testing::Values(
        TreeCase{"ifmmode_keeps_the_part_before_else", "$\\ifmmode x\\else y\\fi$",
                 "TexMath \"$\" \"$\" [TexEmpty \"\",TexToken \"x\" \"\"] \"\"\n"},
        TreeCase{"ifx_reads_its_body_in_math_mode", "$\\ifx\\a\\b u^2\\else v\\fi$",
                 "TexMath \"$\" \"$\" [TexEmpty \"\",TexCommand \"\\\\else\" [] \"\",TexToken \"v\" \" \"] \"\"\n"},
        TreeCase{"iffalse_in_math_mode", "$\\iffalse u\\fi w$",
                 "TexMath \"$\" \"$\" [TexEmpty \"\",TexToken \"w\" \" \"] \"\"\n"}),
    test::caseName);

/// The input that the element parser reads after the first element of `input`.
std::string readNext(std::string_view input, bool errorsOn) {
  test::Harness h(input, errorsOn);
  h.env.grammar = &pipeline::morvaneGrammar();
  // Just one element is read, which for these inputs is the conditional itself. What r.next then
  // holds is the text put back, not yet parsed, followed by the untouched input.
  auto r = parser::parseExpr(h.start(), h.env, Mode::Tex);
  if (!r.ok) return "no element";
  return test::Harness::rest(r.next);
}

struct NextCase {
  const char* name;
  std::string input;
  std::string next;  // the text put back, then the rest of the input
};
void PrintTo(const NextCase& c, std::ostream* os) { *os << c.name; }
class PutBackText : public testing::TestWithParam<NextCase> {};

TEST_P(PutBackText, StandsInFrontOfTheRest) {
  for (bool errorsOn : {true, false}) EXPECT_EQ(readNext(GetParam().input, errorsOn), GetParam().next) << errorsOn;
}

// Unlike \ifx, \ifnum drops the \else itself: a false comparison gives " no.", where the blank is
// the one after \else. With blanks around the numbers the else part is taken, even for 1 < 2. A
// blank before the command moves in front of the kept text.
INSTANTIATE_TEST_SUITE_P(Ifnum, PutBackText,
                         testing::Values(NextCase{"true", "\\ifnum1<2 yes\\else no\\fi.", "yes."},
                                         NextCase{"false", "\\ifnum2<1 yes\\else no\\fi.", " no."},
                                         NextCase{"false_without_else", "\\ifnum2<1 yes\\fi.", "."},
                                         NextCase{"blank_operand", "\\ifnum 1 < 2 yes\\else no\\fi.", " no."},
                                         NextCase{"empty_body", "\\ifnum3=3\\fi.", "."},
                                         NextCase{"command_blank_first", " \\ifnum3=3 x\\fi.", " x."}),
                         test::caseName);

// The blank after the second operand and the one before \fi are dropped, but an \else is kept with
// its text. In the nested row the inner conditional is resolved first and leaves y, so the outer
// body reads "xy z".
INSTANTIATE_TEST_SUITE_P(Ifx, PutBackText,
                         testing::Values(NextCase{"whole_body", "\\ifx\\a\\b Hello world\\fi.", "Hello world."},
                                         NextCase{"blank_before_fi_dropped", "\\ifx\\a\\b yes \\fi.", "yes."},
                                         NextCase{"from_else_on", "\\ifx\\a\\b yes\\else no\\fi.", "\\else no."},
                                         NextCase{"empty_body", "\\ifx\\a\\b\\fi.", "."},
                                         NextCase{"nested", "\\ifx\\a\\b x\\ifx\\c\\d y\\fi z\\fi.", "xy z."},
                                         NextCase{"else_last", "\\ifx\\a\\b x\\else\\fi.", "\\else."}),
                         test::caseName);

// These rows get the content of the third group, without its own braces but with inner ones
// intact. Blanks outside the groups move to the front: in "blanks_after_the_name_and_inside" one
// leading blank comes from after the name and the other from inside the group.
INSTANTIATE_TEST_SUITE_P(
    Ifthenelse, PutBackText,
    testing::Values(NextCase{"else_part", "\\ifthenelse{\\boolean{draft}}{Draft}{Final} copy", "Final copy"},
                    NextCase{"blank_before_the_group", "\\ifthenelse{x}{y} {z}.", " z."},
                    NextCase{"blanks_after_the_name_and_inside", "\\ifthenelse {x}{y}{ z }.", "  z ."},
                    NextCase{"inner_braces_stay", "\\ifthenelse{x}{y}{a {b} c}.", "a {b} c."},
                    NextCase{"empty_else_part", "\\ifthenelse{x}{y}{}.", "."},
                    NextCase{"comment_after_the_name", "\\ifthenelse%c\n{x}{y}{z}.", "z."}),
    test::caseName);

// A star selects the second group and stays in the input, with one blank before it whether the
// input had one or not. Without a star the first group is put back and blanks before the next
// character are lost, so " y" comes back as "y" after A. The end of input counts as no star.
INSTANTIATE_TEST_SUITE_P(Ifstar, PutBackText,
                         testing::Values(NextCase{"no_star", " \\@ifstar{A}{B} y", " Ay"},
                                         NextCase{"star", "\\@ifstar{A}{B}*z", "B *z"},
                                         NextCase{"blanks_before_the_star", "\\@ifstar{A}{B} *z", "B *z"},
                                         NextCase{"blank_before_each_group", "\\@ifstar {A} {B}.", " A."},
                                         NextCase{"blanks_inside", "\\@ifstar{ A }{B}", " A "},
                                         NextCase{"inner_braces_stay", "\\@ifstar{{A}}{B}", "{A}"},
                                         NextCase{"at_the_end", "\\@ifstar{A}{B}", "A"}),
                         test::caseName);

// A blank is put after the chosen group, and the compared character stays in the input. Blanks are
// not skipped before comparing: for " [x]" the next character is the blank, so B is chosen and two
// blanks follow it, the added one and the input's. At the end of input B is chosen, again with the
// added blank.
INSTANTIATE_TEST_SUITE_P(Ifnextchar, PutBackText,
                         testing::Values(NextCase{"match", "\\@ifnextchar[{A}{B}[x]", "A [x]"},
                                         NextCase{"no_match", "\\@ifnextchar[{A}{B}x", "B x"},
                                         NextCase{"blank_is_compared", "\\@ifnextchar[{A}{B} [x]", "B  [x]"},
                                         NextCase{"matched_character_stays", " \\@ifnextchar({A}{B}(", " A ("},
                                         NextCase{"blank_before_each_group", "\\@ifnextchar[ {A} {B}[", " A ["},
                                         NextCase{"at_the_end", "\\@ifnextchar[{A}{B}", "B "}),
                         test::caseName);

}  // namespace
}  // namespace morvane::conditionals
