/*
 * Checks two readers for register names and the function that gives a register its mode. The
 * letterName and numberedRegister rows run through the shared TextReader suite, which compares
 * value, consumption and rest. Failing register inputs have a suite of their own, because they
 * also compare error messages. The last tests hand registerMode a finished reference text, such as
 * the one numberedRegister returns, and go through registerKeywords so that list and modes stay in
 * step.
 */
#include "scan/numbered_register.hpp"

#include <gtest/gtest.h>

#include "harness.hpp"
#include "scan_cases.hpp"

namespace morvane::scan {
namespace {

using test::Harness;

using Row = TextReaderCase;

// A name is a run of letters, "*" and "@", so "a*b" is one name and "dimen12" stops before the 1.
// When the first character fits none of these, the reader still succeeds with that single
// character: "12" gives "1" and leaves "2". That fallback is why only empty input fails here, and
// it fails without consuming.
INSTANTIATE_TEST_SUITE_P(LetterName, TextReader,
                         testing::Values(Row{"starred", letterName, "section*{", true, true, "section*", "{"},
                                         Row{"at_first", letterName, "@ifstar x", true, true, "@ifstar", " x"},
                                         Row{"star_inside", letterName, "a*b", true, true, "a*b", ""},
                                         Row{"stops_at_digits", letterName, "dimen12", true, true, "dimen", "12"},
                                         Row{"accented", letterName, "\xE9t\xE9!", true, true, "\xE9t\xE9", "!"},
                                         Row{"one_digit", letterName, "12", true, true, "1", "2"},
                                         Row{"one_brace", letterName, "{a", true, true, "{", "a"},
                                         Row{"one_line_feed", letterName, "\nx", true, true, "\n", "x"},
                                         Row{"fails_only_at_the_end", letterName, "", false, false, "", ""}),
                         test::caseName);

// The value is the name joined directly to its digits: blanks and a comment between them are read
// but left out, so "\dimen%c\n7" gives "\dimen7". Blanks after the digits are not touched, as
// "\toks 1 " leaves " ". A unit after the digits also stays in the rest.
INSTANTIATE_TEST_SUITE_P(
    NumberedRegister, TextReader,
    testing::Values(Row{"dimen", numberedRegister, "\\dimen12", true, true, "\\dimen12", ""},
                    Row{"blank_dropped", numberedRegister, "\\dimen 12", true, true, "\\dimen12", ""},
                    Row{"comment_dropped", numberedRegister, "\\dimen%c\n7", true, true, "\\dimen7", ""},
                    Row{"wd", numberedRegister, "\\wd0", true, true, "\\wd0", ""},
                    Row{"box", numberedRegister, "\\box255x", true, true, "\\box255", "x"},
                    Row{"unit_stays", numberedRegister, "\\dimen12pt", true, true, "\\dimen12", "pt"},
                    Row{"muskip", numberedRegister, "\\muskip3", true, true, "\\muskip3", ""},
                    Row{"toks", numberedRegister, "\\toks 1 ", true, true, "\\toks1", " "}),
    test::caseName);

// One input that numberedRegister must reject, with the consumption it must report and, where the
// wording matters, the full message.
struct RegisterFailure {
  const char* name;
  std::string input;
  bool consumed;
  std::string shown;  // checked when not empty
};
// GoogleTest finds this overload through the namespace of its argument and prints the row's name;
// without it a failing row would be shown as raw bytes.
void PrintTo(const RegisterFailure& c, std::ostream* os) { *os << c.name; }
class NumberedRegisterFails : public testing::TestWithParam<RegisterFailure> {};

TEST_P(NumberedRegisterFails, AcceptsOnlyTheEightNamesBeforeDigits) {
  // Each input runs with error recording on and off, since recording may change the message but
  // not the outcome or the consumption. The message is compared in the first pass only.
  for (bool errorsOn : {true, false}) {
    Harness h(GetParam().input, errorsOn);
    auto r = numberedRegister(h.start(), h.env);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.consumed, GetParam().consumed);
    if (errorsOn && !GetParam().shown.empty()) {
      EXPECT_EQ(h.shown(r.error), GetParam().shown);
    }
  }
}

// Once the backslash is read, a failure counts as consuming, so only an input that lacks it in
// front reports false. The name is read whole before it is judged: "\dimen*3" has the name
// "dimen*", which is no keyword. For "\count3" the error therefore stands at column 7, just behind
// the name. The expected lists differ for a reason: after "\dimen" the name could still go on, so
// letters are listed, while after the blank in "\skip x" they no longer are.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberedRegisterFails,
    testing::Values(
        RegisterFailure{"count_is_no_register_keyword", "\\count3", true,
                        "\"t\" (line 1, column 7):\nunexpected \"3\"\nexpecting letter, \"*\" or \"@\""},
        RegisterFailure{"case_matters", "\\Dimen3", true, ""},
        RegisterFailure{"star_joins_the_name", "\\dimen*3", true, ""},
        RegisterFailure{"at_joins_the_name", "\\dimen@3", true, ""},
        RegisterFailure{"letter_joins_the_name", "\\skipx", true, ""},
        RegisterFailure{"digit_as_name", "\\3", true, ""},
        RegisterFailure{"no_digit_after_blank", "\\skip x", true,
                        "\"t\" (line 1, column 7):\nunexpected \"x\"\n"
                        "expecting space, \"~\", \"\\t\", end of line, \"%\" or digit"},
        RegisterFailure{"no_digit_at_end", "\\dimen", true,
                        "\"t\" (line 1, column 7):\nunexpected end of input\nexpecting letter, \"*\", \"@\", "
                        "space, \"~\", \"\\t\", end of line, \"%\" or digit"},
        RegisterFailure{"lone_backslash", "\\", true,
                        "\"t\" (line 1, column 2):\nunexpected end of input\nexpecting letter, \"*\" or \"@\""},
        RegisterFailure{"blank_before_backslash", " \\dimen1", false,
                        "\"t\" (line 1, column 1):\nunexpected \" \"\nexpecting \"\\\\\""},
        RegisterFailure{"end_of_input", "", false, ""}),
    test::caseName);

// The reference is a complete register text with backslash and number; the mode is the exact
// string expected for it.
struct ModeCase {
  const char* name;
  std::string reference;
  std::string mode;
};
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }
class RegisterModeOf : public testing::TestWithParam<ModeCase> {};

TEST_P(RegisterModeOf, TheStemChoosesTheMode) {
  // The harness input is empty because registerMode works on the reference it is handed and reads
  // nothing from the cursor, which is why consumed must stay false even on success.
  Harness h("");
  const Text reference = Text::copy(test::chars(GetParam().reference), h.arena);
  auto r = registerMode(h.start(), h.env, reference);
  ASSERT_TRUE(r.ok);
  EXPECT_FALSE(r.consumed);
  // An equal text is not enough here: the returned name must share its block with the reference
  // that was passed in.
  EXPECT_TRUE(r.value.name.sameBlock(reference));
  EXPECT_EQ(latin1(r.value.mode), GetParam().mode);
}

// Registers of both modes appear with different numbers, and the digits play no part in the
// choice. The mode strings are compared letter by letter, so they must keep exactly this spelling.
INSTANTIATE_TEST_SUITE_P(Cases, RegisterModeOf,
                         testing::Values(ModeCase{"count", "\\count0", "nostrech"}, ModeCase{"wd", "\\wd12", "strech"},
                                         ModeCase{"box", "\\box255", "nostrech"},
                                         ModeCase{"muskip", "\\muskip3", "strech"},
                                         ModeCase{"toks", "\\toks4", "nostrech"}),
                         test::caseName);

TEST(RegisterModeOf, EveryNumberedRegisterHasAMode) {
  // Building the references from registerKeywords ties the two together: a keyword added to that
  // list without a mode makes this loop fail, and the streamed keyword tells which one.
  for (TextView keyword : registerKeywords) {
    Harness h("");
    std::u32string reference = U"\\";
    reference.append(keyword);
    reference += U"1";
    EXPECT_TRUE(registerMode(h.start(), h.env, Text::copy(reference, h.arena)).ok) << latin1(keyword);
  }
  // The counterpart: a stem outside the list, here "foo", must give an ordinary failure that
  // consumes nothing, not a default mode.
  Harness h("");
  auto unknown = registerMode(h.start(), h.env, Text::copy(U"\\foo1", h.arena));
  EXPECT_FALSE(unknown.ok);
  EXPECT_FALSE(unknown.consumed);
}

}  // namespace
}  // namespace morvane::scan
