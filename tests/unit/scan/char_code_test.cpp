/*
 * Checks two readers: one turns a run of hexadecimal digits into a single character, the other
 * takes one character after an optional backslash. The table tests run each input twice, with
 * error recording on and off, and demand the same value, consumed flag and leftover input both
 * times. The failing inputs have tests of their own, which also compare the complete message that
 * the harness renders from the reply's error.
 */
#include "scan/char_code.hpp"

#include <gtest/gtest.h>

#include "harness.hpp"

namespace morvane::scan {
namespace {

using test::Harness;

struct HexCase {
  const char* name;
  std::string input;
  // U+FFFD where the digits give no valid character, that is for a surrogate or a number above
  // 10FFFF.
  char32_t code;
  std::string rest;
};
void PrintTo(const HexCase& c, std::ostream* os) { *os << c.name; }
class ParseHexCode : public testing::TestWithParam<HexCase> {};

TEST_P(ParseHexCode, YieldsTheCharacterOfTheCode) {
  for (bool errorsOn : {true, false}) {
    Harness h(GetParam().input, errorsOn);
    auto r = parseHexCode(h.start(), h.env);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.consumed);
    // This has to stop the test, because the next check reads the first character of the value.
    ASSERT_EQ(r.value.size(), 1u);
    EXPECT_EQ(static_cast<std::uint32_t>(r.value[0]), static_cast<std::uint32_t>(GetParam().code));
    EXPECT_EQ(Harness::rest(r.next), GetParam().rest);
  }
}

// The long inputs pin 64-bit unsigned arithmetic. In "10000000000000041" the leading 1 is shifted
// out by the sixteen digits after it, which leaves 0x41, an A. "8000000000000000" still fits and
// counts as too large, not as a negative number that would pass an upper limit. D800 and DFFF are
// the two ends of the surrogates, and E000 is the first code accepted after them.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseHexCode,
    testing::Values(HexCase{"upper_a", "41", U'A', ""}, HexCase{"lower_digit", "4a", U'J', ""},
                    HexCase{"upper_digit", "4A", U'J', ""}, HexCase{"leading_zeros", "0041", U'A', ""},
                    HexCase{"latin1", "e9", 0xE9, ""}, HexCase{"stops_at_non_digit", "41g", U'A', "g"},
                    HexCase{"stops_at_blank", "41 x", U'A', " x"}, HexCase{"zero_is_a_character", "0", 0, ""},
                    HexCase{"largest_code_point", "10FFFF", 0x10FFFF, ""}, HexCase{"beyond_latin1", "263A", 0x263A, ""},
                    HexCase{"above_largest", "110000y", 0xFFFD, "y"}, HexCase{"surrogate_low_end", "D800", 0xFFFD, ""},
                    HexCase{"surrogate_high_end", "DFFF", 0xFFFD, ""}, HexCase{"after_surrogates", "E000", 0xE000, ""},
                    HexCase{"negative_when_signed", "8000000000000000", 0xFFFD, ""},
                    HexCase{"minus_one_when_signed", "FFFFFFFFFFFFFFFF", 0xFFFD, ""},
                    HexCase{"keeps_the_low_64_bits", "10000000000000041", U'A', ""}),
    test::caseName);

// A blank in front is not skipped, so " 41" fails although digits follow it. The failure consumes
// nothing.
TEST(ParseHexCode, NeedsOneDigit) {
  for (const char* input : {"g", " 41", ""}) {
    Harness h(input);
    auto r = parseHexCode(h.start(), h.env);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.consumed);
  }
  Harness h("g", test::kRecordErrors);
  EXPECT_EQ(h.shown(parseHexCode(h.start(), h.env).error),
            "\"t\" (line 1, column 1):\nunexpected \"g\"\nexpecting hexadecimal digit");
}

struct NameCase {
  const char* name;
  std::string input;
  std::string character;
  // Line and column just after the last character read, both counted from 1: the two characters of
  // "\\%" end at {1, 3}.
  Point stop;
  std::string rest;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }
class OptionalBackslashName : public testing::TestWithParam<NameCase> {};

TEST_P(OptionalBackslashName, ReadsOneCharacterAfterAnOptionalBackslash) {
  for (bool errorsOn : {true, false}) {
    Harness h(GetParam().input, errorsOn);
    auto r = optionalBackslashName(h.start(), h.env);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.consumed);
    EXPECT_EQ(latin1(r.value), GetParam().character);
    EXPECT_EQ(r.next.point(), GetParam().stop);
    EXPECT_EQ(Harness::rest(r.next), GetParam().rest);
  }
}

// A control word is not read whole: "\\alpha" gives "a" and leaves "lpha". A line feed is an
// ordinary character here, but it moves the stop to column 1 of the next line.
INSTANTIATE_TEST_SUITE_P(Cases, OptionalBackslashName,
                         testing::Values(NameCase{"letter", "A", "A", {1, 2}, ""},
                                         NameCase{"percent_is_a_character", "%", "%", {1, 2}, ""},
                                         NameCase{"control_symbol", "\\%", "%", {1, 3}, ""},
                                         NameCase{"two_backslashes", "\\\\", "\\", {1, 3}, ""},
                                         NameCase{"one_letter_only", "ab", "a", {1, 2}, "b"},
                                         NameCase{"no_control_word", "\\alpha", "a", {1, 3}, "lpha"},
                                         NameCase{"space", " x", " ", {1, 2}, "x"},
                                         NameCase{"line_feed", "\nx", "\n", {2, 1}, "x"}),
                         test::caseName);

// The two ends of input differ. With nothing read, the failure is unconsumed and expects a
// backslash; after a lone backslash it is consumed, stands at column 2 and names no expectation.
TEST(OptionalBackslashName, FailsAtTheEnd) {
  Harness empty("", test::kRecordErrors);
  auto none = optionalBackslashName(empty.start(), empty.env);
  EXPECT_FALSE(none.ok);
  EXPECT_FALSE(none.consumed);
  EXPECT_EQ(empty.shown(none.error), "\"t\" (line 1, column 1):\nunexpected end of input\nexpecting \"\\\\\"");
  Harness lone("\\", test::kRecordErrors);
  auto backslash = optionalBackslashName(lone.start(), lone.env);
  EXPECT_FALSE(backslash.ok);
  EXPECT_TRUE(backslash.consumed);
  EXPECT_EQ(lone.shown(backslash.error), "\"t\" (line 1, column 2):\nunexpected end of input");
}

}  // namespace
}  // namespace morvane::scan
