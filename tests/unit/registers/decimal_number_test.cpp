/*
 * Checks decimalNumber, which keeps a run of digits, dots and commas as written, and numberChar,
 * which reads a single one of these characters. The rows also fix the error text and whether a
 * failure consumed input, because callers that try alternatives depend on both the position and
 * the flag.
 */
#include "registers/decimal_number.hpp"

#include <gtest/gtest.h>

#include "value_cases.hpp"

namespace morvane::registers {
namespace {

using Row = ValueCase;
class DecimalNumber : public testing::TestWithParam<ValueCase> {};

// The text must come back unchanged, with the comma of "1,5" not turned into a dot and no blank
// taken.
TEST_P(DecimalNumber, KeepsTheNumberAsWritten) { expectRow(GetParam(), readBoth(GetParam().input, decimalNumber)); }

// A separator at the start needs one more digit or separator after it: ".5", ".." and ",." are
// read, while "." alone fails at column 2 with the first character consumed. After a digit no such
// rule holds, so "3." is complete. The number of separators is not limited, as "1.2.3" shows, and
// a sign or blank in front fails at once.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecimalNumber,
    testing::Values(
        Row{"unit_left", "12pt", true, true, "12", "pt"}, Row{"comma_kept", "1,5cm", true, true, "1,5", "cm"},
        Row{"leading_dot", ".5\\parskip", true, true, ".5", "\\parskip"},
        Row{"trailing_dot", "3. ", true, true, "3.", " "}, Row{"several_dots", "1.2.3", true, true, "1.2.3", ""},
        Row{"two_commas", ",,x", true, true, ",,", "x"}, Row{"two_dots", "..", true, true, "..", ""},
        Row{"comma_dot", ",.", true, true, ",.", ""}, Row{"blank_ends_it", "12 34", true, true, "12", " 34"},
        Row{"lone_dot", ". 5", false, true, "", "",
            "\"t\" (line 1, column 2):\nunexpected \" \"\nexpecting digit, \".\" or \",\""},
        Row{"lone_comma_at_end", ",", false, true, "", "",
            "\"t\" (line 1, column 2):\nunexpected end of input\nexpecting digit, \".\" or \",\""},
        Row{"sign_first", "-5", false, false, "", "",
            "\"t\" (line 1, column 1):\nunexpected \"-\"\nexpecting digit, \".\" or \",\""},
        Row{"blank_first", " 5", false, false, "", ""},
        Row{"end_of_input", "", false, false, "", "",
            "\"t\" (line 1, column 1):\nunexpected end of input\nexpecting digit, \".\" or \",\""}),
    test::caseName);

class NumberChar : public testing::TestWithParam<ValueCase> {};

// One character is taken even if more would fit, so "42" leaves "2".
TEST_P(NumberChar, ReadsOneDigitOrSeparator) { expectRow(GetParam(), readBoth(GetParam().input, numberChar)); }

// A single "." succeeds here although decimalNumber rejects it: the demand for a second character
// belongs to the whole number and not to the character reader.
INSTANTIATE_TEST_SUITE_P(Cases, NumberChar,
                         testing::Values(Row{"digit", "42", true, true, "4", "2"},
                                         Row{"lone_dot_alone_is_fine", ".", true, true, ".", ""},
                                         Row{"comma", ", ", true, true, ",", " "},
                                         Row{"letter", "x", false, false, "", ""},
                                         Row{"end_of_input", "", false, false, "", ""}),
                         test::caseName);

}  // namespace
}  // namespace morvane::registers
