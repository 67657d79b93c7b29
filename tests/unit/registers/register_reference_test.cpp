/*
 * Checks the reader of \count or \language followed by a register number. It takes over after the
 * backslash, reads the name, drops blanks and comments, then reads digits, and its text is the
 * reference put together again with the backslash in front. The rows cover what may stand between
 * name and number, what ends the number, and how failures are reported; two further tests cover
 * the position and redefined names.
 */
#include "registers/register_reference.hpp"

#include <gtest/gtest.h>

#include "value_cases.hpp"

namespace morvane::registers {
namespace {

using Row = ValueCase;
class RegisterReference : public testing::TestWithParam<ValueCase> {};

// Every input stands after the backslash the caller has read.
TEST_P(RegisterReference, ReadsCountOrLanguageWithItsNumber) {
  expectRow(GetParam(), readBoth(GetParam().input, registerReference));
}

// The name is read to its end before it is compared, so "counter1" is reported at column 8, after
// all seven letters, and not where it stops matching "count". The digits are kept as text, hence
// "007". Failures count as consumed even for "12" and "{count1}", whose first character is taken
// as the name; only the empty input fails without consuming.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegisterReference,
    testing::Values(Row{"count", "count12 x", true, true, "\\count12", " x"},
                    Row{"language", "language0", true, true, "\\language0", ""},
                    Row{"blank_dropped", "count 12", true, true, "\\count12", ""},
                    Row{"comment_and_line_end_dropped", "count%c\n12", true, true, "\\count12", ""},
                    Row{"leading_zeros_kept", "count007", true, true, "\\count007", ""},
                    Row{"unit_left", "count12pt", true, true, "\\count12", "pt"},
                    Row{"fraction_left", "count12.5", true, true, "\\count12", ".5"},
                    Row{"longer_name", "counter1", false, true, "", "",
                        "\"t\" (line 1, column 8):\nunexpected \"1\"\nexpecting letter, \"*\" or \"@\""},
                    Row{"case_matters", "Count1", false, true, "", ""},
                    Row{"star_joins_the_name", "count*1", false, true, "", ""},
                    Row{"at_joins_the_name", "count@1", false, true, "", ""},
                    Row{"letter_joins_the_name", "countx", false, true, "", ""},
                    Row{"equals_is_no_number", "count=1", false, true, "", ""},
                    Row{"no_digit_after_blank", "count x", false, true, "", "",
                        "\"t\" (line 1, column 7):\nunexpected \"x\"\n"
                        "expecting space, \"~\", \"\\t\", end of line, \"%\" or digit"},
                    Row{"no_digit_at_end", "count", false, true, "", "",
                        "\"t\" (line 1, column 6):\nunexpected end of input\nexpecting letter, \"*\", \"@\", "
                        "space, \"~\", \"\\t\", end of line, \"%\" or digit"},
                    Row{"digit_as_name", "12", false, true, "", ""},
                    Row{"brace_as_name", "{count1}", false, true, "", ""},
                    Row{"nothing_after_the_backslash", "", false, false, "", "",
                        "\"t\" (line 1, column 1):\nunexpected end of input\nexpecting letter, \"*\" or \"@\""}),
    test::caseName);

TEST(RegisterReference, TheNumberMayStandOnTheNextLine) {
  Outcome o = readBoth("count %c\n12x", registerReference);
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(o.text, "\\count12");
  EXPECT_EQ(o.point, (Point{2, 3}));
}

// \count is declared here as a "dimen" register, and the reference is still read: the spelling
// decides, not the state.
TEST(RegisterReference, IgnoresTheMacroTable) {
  Outcome o = readBoth("count3", [](const Cursor& at, Env& env) {
    Cursor redefined{at.input, withRegister(at.state, env.arena, U"\\count", U"dimen")};
    return registerReference(redefined, env);
  });
  EXPECT_TRUE(o.ok);
  EXPECT_EQ(o.text, "\\count3");
}

}  // namespace
}  // namespace morvane::registers
