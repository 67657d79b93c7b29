/*
 * Pins down how blank text is reduced: collapseBlanks shortens the leading run, stripBlankComments
 * removes comments and carriage returns, and cleanedBlank gives the result of stripping first and
 * collapsing second. Tables of argument and result cover each function, with test::chars widening
 * the literals and latin1 narrowing the results for comparison. An exhaustive walk over short
 * texts then ties cleanedBlank to the other two, so a change to one of the three must be matched
 * in the others.
 */
#include "render/blank_text.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "harness.hpp"

namespace morvane::render {
namespace {

struct TextCase {
  const char* name;
  std::string argument;
  std::string result;
};
// GoogleTest finds this overload through the namespace of TextCase and prints the row's name
// instead of the bytes of the struct.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class CollapseBlanks : public testing::TestWithParam<TextCase> {};
TEST_P(CollapseBlanks, ReducesTheLeadingRun) {
  EXPECT_EQ(latin1(collapseBlanks(test::chars(GetParam().argument))), GetParam().result);
}
// The run shrinks to a line feed if it holds one, has no tie and is followed by text; otherwise it
// becomes a space, so "\n~\na" gives " a" and "\n\n" gives " ". A carriage return is absorbed at
// the start or after a tie, but ends a run begun by a space or line feed. A tab ends the run in
// either case.
INSTANTIATE_TEST_SUITE_P(
    Cases, CollapseBlanks,
    testing::Values(TextCase{"empty", "", ""}, TextCase{"no_run", "ab", "ab"}, TextCase{"spaces", "   a", " a"},
                    TextCase{"line_then_spaces", "\n  a", "\na"}, TextCase{"spaces_line_space", "  \n a", "\na"},
                    TextCase{"one_line_feed", "\na", "\na"}, TextCase{"two_line_feeds", "\n\na", "\na"},
                    TextCase{"space_line_at_end", " \n", " "}, TextCase{"line_feeds_at_end", "\n\n", " "},
                    TextCase{"spaces_only", "   ", " "}, TextCase{"tie", "~a", " a"}, TextCase{"two_ties", "~~a", " a"},
                    TextCase{"tie_inside_lines", "\n~\na", " a"}, TextCase{"space_tie_at_end", " ~", " "},
                    TextCase{"carriage_return_first", "\ra", " a"},
                    TextCase{"carriage_return_after_space_ends_run", " \ra", " \ra"},
                    TextCase{"carriage_return_after_line_ends_run", "\n\ra", "\n\ra"},
                    TextCase{"tie_absorbs_carriage_return", "~\ra", " a"}, TextCase{"tab_ends_run", " \ta", " \ta"},
                    TextCase{"tab_after_tie", "~\ta", " \ta"},
                    TextCase{"later_blanks_untouched", "a  \n b", "a  \n b"}),
    test::caseName);

class StripBlankComments : public testing::TestWithParam<TextCase> {};
TEST_P(StripBlankComments, DropsCommentsAndCarriageReturns) {
  EXPECT_EQ(latin1(stripBlankComments(test::chars(GetParam().argument))), GetParam().result);
}
// A comment reaches from the percent sign through its line feed, and both go: "\n%note\n\n" keeps
// two line feeds of three.
INSTANTIATE_TEST_SUITE_P(Cases, StripBlankComments,
                         testing::Values(TextCase{"empty", "", ""}, TextCase{"comment_alone", "%note\n", ""},
                                         TextCase{"comment_between_spaces", " %note\n  ", "   "},
                                         TextCase{"comment_between_line_feeds", "\n%note\n\n", "\n\n"},
                                         TextCase{"carriage_return", "\r\na", "\na"},
                                         TextCase{"percent_inside_comment", "%a%b\na", "a"},
                                         TextCase{"carriage_return_inside_comment", "%a\rb\nc", "c"},
                                         TextCase{"backslash_does_not_escape", "\\%note\n", "\\"},
                                         TextCase{"two_comments", "%x\na%y\nb", "ab"},
                                         TextCase{"comment_without_line_feed_drops_the_rest", " %x", " "}),
                         test::caseName);

class CleanedBlank : public testing::TestWithParam<TextCase> {};
TEST_P(CleanedBlank, PrintsABlankAsANodeDoes) {
  EXPECT_EQ(latin1(cleanedBlank(test::chars(GetParam().argument))), GetParam().result);
}
// Stripping has to come first: "%c\n\r\nx" loses its comment and carriage return, and the line
// feed left before the "x" survives the collapse.
INSTANTIATE_TEST_SUITE_P(Cases, CleanedBlank,
                         testing::Values(TextCase{"empty", "", ""}, TextCase{"space", " ", " "},
                                         TextCase{"line_feed", "\n", " "}, TextCase{"blank_line", "\n\n", " "},
                                         TextCase{"comment_only", "%c\n", ""},
                                         TextCase{"comment_in_blanks", " %c\n  ", " "},
                                         TextCase{"tab_as_read", "\t", "\t"}, TextCase{"tie", "~", " "},
                                         TextCase{"line_before_carriage_return_after_comment", "%c\n\r\nx", "\nx"}),
                         test::caseName);

// The cleaned blank is computed in one pass; it must equal the two steps run
// one after the other on every short text over the characters that matter.
TEST(CleanedBlank, EqualsCollapseOfStripOnAllShortTexts) {
  // Each character that one of the two steps treats specially is here, with "a" standing for
  // ordinary text.
  const std::u32string alphabet = U" \n\r~%a\t";
  std::u32string text;
  // The lambda calls itself through the std::function, and all levels share one text, so each
  // push_back needs its pop_back.
  std::function<void(int)> walk = [&](int left) {
    // Comparing before the depth check covers the empty text and every shorter prefix too.
    EXPECT_EQ(cleanedBlank(text), collapseBlanks(stripBlankComments(text))) << latin1(text);
    if (left == 0) return;
    for (char32_t c : alphabet) {
      text.push_back(c);
      walk(left - 1);
      text.pop_back();
    }
  };
  // With seven characters and up to five places this makes 1 + 7 + 49 + 343 + 2401 + 16807 = 19608
  // texts.
  walk(5);
}

TEST(NotSpaceOrNewline, OnlySpaceAndLineFeedAreFalse) {
  EXPECT_FALSE(notSpaceOrNewline(U' '));
  EXPECT_FALSE(notSpaceOrNewline(U'\n'));
  // Carriage return and tie give true as well, although collapseBlanks can absorb both in a
  // leading run.
  for (char32_t c : {U'\r', U'~', U'\t', U'a', U'.'}) EXPECT_TRUE(notSpaceOrNewline(c));
}

}  // namespace
}  // namespace morvane::render
