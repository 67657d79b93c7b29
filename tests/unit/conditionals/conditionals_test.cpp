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
  h.env.grammar = &pipeline::morvaneGrammar();
  auto r = parser::parseDocument(h.start(), h.env);
  if (!r.ok) return "no parse";
  std::string printed;
  for (const Tex* element : r.value->as<TexRoot>().contents) {
    std::string one;
    showTexNode(0, *element, one);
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
  for (bool errorsOn : {true, false}) EXPECT_EQ(elementsOf(GetParam().input, errorsOn), GetParam().elements) << errorsOn;
}

INSTANTIATE_TEST_SUITE_P(
    Running, ConditionalTree,
    testing::Values(
        TreeCase{"iffalse_keeps_the_blank_before_it", "a \\iffalse b\\else c\\fi",
                 "TexToken \"a\" \"\"\nTexEmpty \" \"\nTexCommand \"\\\\else\" [] \"\"\nTexToken \"c\" \" \"\n"},
        TreeCase{"ifnum_puts_the_blank_back_in_front", "a \\ifnum1<2 b\\fi",
                 "TexToken \"a\" \"\"\nTexEmpty \"\"\nTexToken \"b\" \" \"\n"},
        TreeCase{"ifx_without_blank_is_the_empty_node", "\\ifx\\a\\b c\\fi",
                 "TexEmpty \"\"\nTexToken \"c\" \"\"\n"},
        TreeCase{"unclosed_is_a_plain_command", "\\ifx\\c\\d e",
                 "TexCommand \"\\\\ifx\" [] \"\"\nTexCommand \"\\\\c\" [] \"\"\nTexCommand \"\\\\d\" [] \"\"\n"
                 "TexToken \"e\" \" \"\n"}),
    test::caseName);

INSTANTIATE_TEST_SUITE_P(
    Formula, ConditionalTree,
    testing::Values(
        TreeCase{"ifmmode_keeps_the_part_before_else", "$\\ifmmode x\\else y\\fi$",
                 "TexMath \"$\" \"$\" [TexEmpty \"\",TexToken \"x\" \"\"] \"\"\n"},
        TreeCase{"ifx_reads_its_body_in_math_mode", "$\\ifx\\a\\b u^2\\else v\\fi$",
                 "TexMath \"$\" \"$\" [TexEmpty \"\",TexCommand \"\\\\else\" [] \"\",TexToken \"v\" \" \"] \"\"\n"},
        TreeCase{"iffalse_in_math_mode", "$\\iffalse u\\fi w$", "TexMath \"$\" \"$\" [TexEmpty \"\",TexToken \"w\" \" \"] \"\"\n"}),
    test::caseName);

}  // namespace
}  // namespace morvane::conditionals
