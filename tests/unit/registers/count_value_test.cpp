/*
 * Checks the reader of one integer operand: a number, a numbered reference such as \count12, or
 * the name of a count register. The rows state the text that is kept, the rest, and whether a
 * failure consumed input; they run in several modes against a state that also knows the register
 * \mycount. The last test pins where the error for a rejected register name is placed.
 */
#include "registers/count_value.hpp"

#include <gtest/gtest.h>

#include "value_cases.hpp"

namespace morvane::registers {
namespace {

using Row = ValueCase;
class CountValue : public testing::TestWithParam<ValueCase> {};

// The mode only chooses how control sequences are read, so every mode reads alike here.
TEST_P(CountValue, ReadsOneIntegerOperand) {
  for (ValueMode mode : {ValueMode::Dimen, ValueMode::Nostrech, ValueMode::Math, ValueMode::Empty}) {
    expectRow(GetParam(), readBoth(GetParam().input, [mode](const Cursor& at, Env& env) {
                // The cursor carries the state with the position, so a declared register is added
                // by building a new cursor at the same input.
                Cursor declared{at.input, withRegister(at.state, env.arena, U"\\mycount", U"count")};
                return parseCountValue(declared, env, mode);
              }));
  }
}

// Signs and blanks in front are read but not kept: "-5" gives "5". A second sign is an error after
// the first was consumed. A reference takes digits only, so "\count12.5" leaves ".5". Without
// digits \language still counts as a register, while \count fails. Dimen and token registers are
// refused, and a lone "." fails with nothing consumed.
INSTANTIATE_TEST_SUITE_P(
    Cases, CountValue,
    testing::Values(
        Row{"minus_dropped", "-5", true, true, "5", ""}, Row{"plus_and_blank_dropped", "+ 12", true, true, "12", ""},
        Row{"leading_blanks_dropped", " %c\n 7 x", true, true, "7", " x"},
        Row{"number_then_unit", "12pt", true, true, "12", "pt"}, Row{"separator_kept", "1,5", true, true, "1,5", ""},
        Row{"count_reference", "\\count 12", true, true, "\\count12", ""},
        Row{"language_reference", "\\language0x", true, true, "\\language0", "x"},
        Row{"reference_stops_at_fraction", "\\count12.5", true, true, "\\count12", ".5"},
        Row{"language_without_digits_is_a_register", "\\language x", true, true, "\\language", " x"},
        Row{"count_register", "\\tolerance=", true, true, "\\tolerance", "="},
        Row{"sign_and_blank_before_register", "- \\tolerance", true, true, "\\tolerance", ""},
        Row{"declared_count_register", "\\mycount", true, true, "\\mycount", ""},
        Row{"two_signs", "--5", false, true, "", ""}, Row{"count_without_digits", "\\count x", false, true, "", ""},
        Row{"dimen_register", "\\hsize", false, true, "", ""}, Row{"token_register", "\\year", false, true, "", ""},
        Row{"unknown_name", "\\undefined", false, true, "", ""}, Row{"lone_dot_is_undone", ".", false, false, "", ""},
        Row{"blank_then_letter", " x", false, true, "", ""},
        Row{"letter", "x", false, false, "", "",
            "\"t\" (line 1, column 1):\nunexpected \"x\"\nexpecting space, \"~\", \"\\t\", end of line, \"%\", "
            "\"\\\\csname\", \"\\\\\", \"-\", \"+\", digit, \".\" or \",\""},
        Row{"end_of_input", "", false, false, "", ""}),
    test::caseName);

TEST(CountValue, ARejectedNameFailsAfterTheCommand) {
  for (const char* input : {"\\hsize x", "\\year x", "\\undefined x"}) {
    Outcome o = readBoth(input, [](const Cursor& at, Env& env) { return parseCountValue(at, env, ValueMode::Tex); });
    EXPECT_FALSE(o.ok);
    EXPECT_TRUE(o.consumed);
    // The error has to point behind the whole command: in "\hsize x" the blank has index 6, so
    // column 7 is expected.
    const std::string place = "(line 1, column " + std::to_string(std::string(input).find(' ') + 1) + "):";
    // Looks for the position alone, which leaves the wording of the message free.
    EXPECT_NE(o.error.find(place), std::string::npos) << o.error;
  }
}

}  // namespace
}  // namespace morvane::registers
