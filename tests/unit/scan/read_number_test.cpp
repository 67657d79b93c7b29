/*
 * Checks readNumber, which turns a text into a 64-bit integer and has three outcomes. A text that
 * is a whole numeral gives its value, a text that does not begin with a digit gives the caller's
 * default, and a text that begins with a digit but is no whole numeral throws Fatal. The first
 * suite covers the two returning outcomes, the second the throwing one.
 */
#include "scan/read_number.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "harness.hpp"
#include "morvane/morvane.hpp"

namespace morvane::scan {
namespace {

// No numeral in the rows has this value, so getting 42 back can only mean that the default was
// used.
constexpr std::int64_t kDefault = 42;

struct NumberCase {
  const char* name;
  std::string text;
  std::int64_t value;
};
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }
class ReadNumber : public testing::TestWithParam<NumberCase> {};

TEST_P(ReadNumber, ReadsAWholeNumeral) {
  EXPECT_EQ(readNumber(kDefault, test::chars(GetParam().text)), GetParam().value);
}

// Large values wrap modulo 2^64 and are then taken as signed: 18446744073709551617 is 2^64 + 1 and
// gives 1, 2^63 gives the smallest value, and sixteen F digits give -1. White space may follow the
// numeral, a no-break space included, but not precede it: " 5" begins with no digit and falls to
// the default, as does "-5".
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadNumber,
    testing::Values(
        NumberCase{"decimal", "5", 5}, NumberCase{"leading_zeros", "007", 7}, NumberCase{"hexadecimal", "0x1F", 31},
        NumberCase{"hexadecimal_upper_prefix", "0X1f", 31}, NumberCase{"octal", "0o17", 15},
        NumberCase{"octal_upper_prefix", "0O17", 15}, NumberCase{"trailing_space", "12 ", 12},
        NumberCase{"trailing_line_feed", "12\n", 12}, NumberCase{"trailing_no_break_space", "12\xA0\t", 12},
        NumberCase{"two_to_the_64_plus_one_wraps", "18446744073709551617", 1},
        NumberCase{"two_to_the_63_is_negative", "9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        NumberCase{"all_ones_hexadecimal", "0xFFFFFFFFFFFFFFFF", -1}, NumberCase{"empty_gives_default", "", kDefault},
        NumberCase{"blank_first_gives_default", " 5", kDefault},
        NumberCase{"brace_first_gives_default", "{5}", kDefault},
        NumberCase{"letter_first_gives_default", "x12a", kDefault},
        NumberCase{"sign_first_gives_default", "-5", kDefault}),
    test::caseName);

// A separate fixture class, because these rows expect an exception; their value field is only a
// placeholder 0 and is not read.
class ReadNumberStops : public testing::TestWithParam<NumberCase> {};

TEST_P(ReadNumberStops, OnADigitTextThatIsNoWholeNumeral) {
  try {
    readNumber(0, test::chars(GetParam().text));
    // Reached only if the call above returned, whatever number it gave.
    ADD_FAILURE() << "no fatal stop";
  } catch (const Fatal& stop) {
    EXPECT_STREQ(stop.what(), "readNumber: no parse");
  }
}

// Each text starts with a digit, so the default no longer applies. "0x" and "0o8" have a prefix
// without a valid digit behind it, and "12 3" shows that after trailing white space the text must
// end.
INSTANTIATE_TEST_SUITE_P(Cases, ReadNumberStops,
                         testing::Values(NumberCase{"letter_after_digits", "12a", 0}, NumberCase{"fraction", "1.5", 0},
                                         NumberCase{"exponent", "1e3", 0}, NumberCase{"bare_hex_prefix", "0x", 0},
                                         NumberCase{"hex_prefix_without_digit", "0xg", 0},
                                         NumberCase{"no_octal_digit", "0o8", 0},
                                         NumberCase{"prefix_after_other_digit", "1x5", 0},
                                         NumberCase{"second_number", "12 3", 0}, NumberCase{"brace_after", "5}", 0}),
                         test::caseName);

}  // namespace
}  // namespace morvane::scan
