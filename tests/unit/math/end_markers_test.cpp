/*
 * Checks the readers that look ahead for a formula's closing text, which may stand behind blanks.
 * Each table row gives a reader, an input and the expected answer, and one parameterized test runs
 * it with errors recorded and without. Whatever the answer, the reply must report nothing
 * consumed, and a match must leave the input where it was. A separate test fixes the error message
 * of a failed look-ahead.
 */
#include "math/end_markers.hpp"

#include <gtest/gtest.h>

#include "grammar_cases.hpp"
#include "math/math_environments.hpp"

namespace morvane::math {
namespace {

using Marker = Reply<Unit> (*)(const Cursor&, Env&);

// Fixes the environment name so that the three-argument reader fits the Marker signature used by
// the table.
Reply<Unit> alignEnd(const Cursor& at, Env& env) { return mathEnvironmentEndAhead(at, env, U"align"); }

struct MarkerCase {
  const char* name;
  Marker marker;
  std::string input;
  bool matches;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MarkerCase; without it a failure would print the row's bytes.
void PrintTo(const MarkerCase& c, std::ostream* os) { *os << c.name; }
class EndMarker : public testing::TestWithParam<MarkerCase> {};

TEST_P(EndMarker, LooksAheadWithoutConsuming) {
  const MarkerCase& c = GetParam();
  // Each pass builds a fresh harness, so nothing carries over; the expected answer is the same in
  // both.
  for (bool errorsOn : {true, false}) {
    test::Harness h(c.input, errorsOn);
    const Cursor start = h.start();
    auto r = c.marker(start, h.env);
    EXPECT_EQ(r.ok, c.matches);
    // Holds for a match too: for " $" the reader gets past the blank to see the dollar, yet still
    // reports nothing consumed.
    EXPECT_FALSE(r.consumed);
    if (r.ok) {
      EXPECT_TRUE(r.next.input.sameAs(start.input));
    }
  }
}

// A comment line counts as blanks before a closer but a blank line does not, so "%c\n$" matches
// and "\n\n$" fails. One dollar is enough for inlineDollarEnd, hence "$$" matches it, while
// displayDollarsEnd needs both.
INSTANTIATE_TEST_SUITE_P(Cases, EndMarker,
                         testing::Values(MarkerCase{"dollar_before_letter", inlineDollarEnd, "a$", false},
                                         MarkerCase{"dollar", inlineDollarEnd, "$", true},
                                         MarkerCase{"dollar_after_blank", inlineDollarEnd, " $", true},
                                         MarkerCase{"dollar_matches_double_dollar", inlineDollarEnd, "$$", true},
                                         MarkerCase{"dollar_after_comment_line", inlineDollarEnd, "%c\n$", true},
                                         MarkerCase{"dollar_after_blank_line", inlineDollarEnd, "\n\n$", false},
                                         MarkerCase{"double_dollar_needs_two", displayDollarsEnd, "$a", false},
                                         MarkerCase{"double_dollar_after_blanks", displayDollarsEnd, "  $$", true},
                                         MarkerCase{"bracket_before_command", displayBracketEnd, "\\alpha", false},
                                         MarkerCase{"bracket_before_paren", displayBracketEnd, "\\)", false},
                                         MarkerCase{"bracket_after_blank", displayBracketEnd, " \\]", true},
                                         MarkerCase{"paren", inlineParenEnd, "\\)", true},
                                         MarkerCase{"brace_after_blank", ensuremathEnd, " }", true},
                                         MarkerCase{"escaped_brace", ensuremathEnd, "\\}", false},
                                         MarkerCase{"letter_then_brace", ensuremathCommandEnd, "a}", false},
                                         MarkerCase{"end_of_input_dollar", inlineDollarEnd, "", false},
                                         MarkerCase{"end_of_input_after_blanks", displayBracketEnd, "  ", false},
                                         MarkerCase{"space_then_letter", inlineDollarEnd, " a$", false},
                                         MarkerCase{"space_at_end", inlineDollarEnd, " ", false},
                                         MarkerCase{"space_then_tilde_then_dollar", inlineDollarEnd, " ~$", true},
                                         MarkerCase{"space_then_other_delimiter", displayBracketEnd, " $", false},
                                         MarkerCase{"environment_end", alignEnd, "\\end{align}", true},
                                         MarkerCase{"environment_end_after_space", alignEnd, " \\end {align}", true},
                                         MarkerCase{"environment_end_after_comment", alignEnd, "%c\n\\end{align}",
                                                    true},
                                         MarkerCase{"environment_other_name", alignEnd, " \\end{aligned}", false},
                                         MarkerCase{"environment_space_then_letter", alignEnd, " x\\end{align}", false},
                                         MarkerCase{"environment_letter", alignEnd, "x", false},
                                         MarkerCase{"environment_end_of_input", alignEnd, "", false}),
                         test::caseName);

TEST(EndMarker, FailureExpectsTheClosingTextAfterTheBlanks) {
  // The blank reader's expectations at the same place are merged in.
  test::Harness h(" x", test::kRecordErrors);
  auto r = displayBracketEnd(h.start(), h.env);
  // The input is one blank and then "x", so the error lies at column 2, where the closer was
  // missed, and not at the start.
  EXPECT_EQ(h.shown(r.error),
            "\"t\" (line 1, column 2):\nunexpected \"x\"\n"
            "expecting space, \"~\", \"\\t\", end of line, \"%\" or \"\\\\]\"");
}

}  // namespace
}  // namespace morvane::math
