/*
 * Checks the readers of glue values and register operands: the text a value yields, the input left
 * after it, and whether a failure has consumed anything. The GlueValue and RegisterValue tables
 * run once per mode in kAllModes, since their rows must come out alike in each. Separate tests
 * cover what does depend on an option: the factor before a register, which ValueMode::Nostrech
 * leaves unread, and KeywordEnds::AtWordEnd, which keeps a keyword from cutting a word. Nearly all
 * reads go through readBoth, so they also prove that recording errors does not change the result.
 */
#include "registers/values.hpp"

#include <gtest/gtest.h>

#include "value_cases.hpp"

namespace morvane::registers {
namespace {

using Row = ValueCase;

// The list is written out by hand, so a mode added to ValueMode is covered by the loops below only
// after it is entered here.
constexpr ValueMode kAllModes[] = {ValueMode::Tex,      ValueMode::Math,  ValueMode::Strech,
                                   ValueMode::Nostrech, ValueMode::Dimen, ValueMode::Empty};

class GlueValue : public testing::TestWithParam<ValueCase> {};

// These values hold no number in front of a register, so every mode reads them alike.
TEST_P(GlueValue, ReadsTheValueAndDropsItsParts) {
  for (ValueMode mode : kAllModes) {
    expectRow(GetParam(),
              readBoth(GetParam().input, [mode](const Cursor& at, Env& env) { return parseGlueValue(at, env, mode); }));
  }
}

// Stretch and shrink are read but kept out of the text. Two parts are taken in either order, even
// with the same keyword twice, and a third stays: "1pt plus 2pt plus 3pt minus 4pt" leaves " minus
// 4pt". A keyword without a value is given back together with its blank, so "3pt plus x" leaves "
// plus x". Blanks before the number and before the unit stay in the text, while the one after
// "true" goes: " 3 true cm" becomes " 3 truecm".
INSTANTIATE_TEST_SUITE_P(
    Cases, GlueValue,
    testing::Values(Row{"stretch_and_shrink", " 12.5pt plus 1fil minus 2pt\\relax", true, true, " 12.5pt", "\\relax"},
                    Row{"decimal_comma", " 1,5cm\\relax", true, true, " 1,5cm", "\\relax"},
                    Row{"true_unit", " 3 true cm\\relax", true, true, " 3 truecm", "\\relax"},
                    Row{"register_with_stretch", "\\parindent plus 2pt\\relax", true, true, "\\parindent", "\\relax"},
                    Row{"minus_before_plus", "3pt minus 1pt plus 2fill\\relax", true, true, "3pt", "\\relax"},
                    Row{"same_keyword_twice", "2pt minus 1pt minus 3pt", true, true, "2pt", ""},
                    Row{"no_third_part", "1pt plus 2pt plus 3pt minus 4pt", true, true, "1pt", " minus 4pt"},
                    Row{"signed_stretch", "1pt plus -2pt", true, true, "1pt", ""},
                    Row{"keyword_without_value", "3pt plus x", true, true, "3pt", " plus x"},
                    Row{"plus_then_minus_word", "3pt plusminus", true, true, "3pt", " plusminus"},
                    Row{"keyword_cut_short", "3pt pl", true, true, "3pt", " pl"},
                    // The blanks after a bare number stay for the text that follows.
                    Row{"bare_number", "12 \\relax", true, true, "12", " \\relax"},
                    Row{"bare_number_with_stretch", "10 plus 5pt text", true, true, "10", " text"},
                    Row{"comment_before_the_value", "%c\n2pt", true, true, "2pt", ""},
                    Row{"blank_then_letter", " x", false, true, "", ""},
                    Row{"sign_then_letter", "-x", false, true, "", ""}, Row{"lone_dot", ".", false, false, "", ""},
                    Row{"unknown_command", "\\foo", false, false, "", ""}, Row{"brace", "{3pt}", false, false, "", ""},
                    Row{"blank_then_brace", " {3pt}", false, true, "", ""},
                    Row{"blank_line_before_the_value", "\n\n3pt", false, false, "", ""},
                    Row{"by_is_no_glue", "by 3pt", false, false, "", ""}, Row{"letter", "x", false, false, "", ""}),
    test::caseName);

// In "2\\parindent plus 1pt x" the 2 can be a factor of the register. Nostrech ends the value
// after the number, so register and stretch both remain. The other modes take number and register
// as one value and then drop the stretch, which leaves " x".
TEST(GlueValue, OnlyNostrechStopsAFactorInFrontOfARegister) {
  for (ValueMode mode : kAllModes) {
    Outcome o = readBoth("2\\parindent plus 1pt x",
                         [mode](const Cursor& at, Env& env) { return parseGlueValue(at, env, mode); });
    // Text and rest are filled in only on success, so a failed read ends the test here instead of
    // comparing empty strings.
    ASSERT_TRUE(o.ok);
    if (mode == ValueMode::Nostrech) {
      EXPECT_EQ(o.text, "2");
      EXPECT_EQ(o.rest, "\\parindent plus 1pt x");
    } else {
      EXPECT_EQ(o.text, "2\\parindent");
      EXPECT_EQ(o.rest, " x");
    }
  }
}

class RegisterValue : public testing::TestWithParam<ValueCase> {};

TEST_P(RegisterValue, ReadsTheOperand) {
  for (ValueMode mode : kAllModes) {
    expectRow(GetParam(), readBoth(GetParam().input,
                                   [mode](const Cursor& at, Env& env) { return parseRegisterValue(at, env, mode); }));
  }
}

// A leading "=" or "by" stays in the text, while braces and the blanks just inside them are
// dropped: "{ 3pt }x" gives "3pt" and leaves "x". The order is fixed: "=" must stand before the
// brace and "by" inside it, so " = {by3pt}" is read but "{=3pt}" and "by{3pt}" fail. The first of
// these failures has consumed the brace, the second nothing. A sign before an integer register is
// lost, as "- \\count3" gives "\\count3". Only the unclosed brace row names an error text, and
// expectRow skips that comparison for the others.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegisterValue,
    testing::Values(
        Row{"equals", "=3pt", true, true, "=3pt", ""}, Row{"braces_dropped", "{3pt}", true, true, "3pt", ""},
        Row{"blanks_inside_braces_dropped", "{ 3pt }x", true, true, "3pt", "x"},
        Row{"by_inside_braces", " = {by3pt}", true, true, " = by3pt", ""},
        Row{"by_then_glue", "= by 3pt", true, true, "= by 3pt", ""},
        Row{"by_first", "by 3pt", true, true, "by 3pt", ""}, Row{"braced_by", "{ by3pt}", true, true, "by3pt", ""},
        Row{"sign_first", "-.5pt", true, true, "-.5pt", ""},
        Row{"count_register", "=\\tolerance", true, true, "=\\tolerance", ""},
        Row{"integer_reader_after_glue", "\\count3 x", true, true, "\\count3", " x"},
        Row{"integer_reader_starts_before_the_sign", "- \\count3", true, true, "\\count3", ""},
        Row{"assignment_keeps_the_blank_after_it", "=500 words", true, true, "=500", " words"},
        Row{"by_before_brace", "by{3pt}", false, false, "", ""}, Row{"b_without_y", "bp", false, false, "", ""},
        Row{"unclosed_brace", "{3pt", false, true, "", "",
            "\"t\" (line 1, column 5):\nunexpected end of input\nexpecting space, \"~\", \"\\t\", end of line, \"%\", "
            "\"plus\", \"minus\" or \"}\""},
        Row{"equals_inside_braces", "{=3pt}", false, true, "", ""}, Row{"empty_braces", "{}", false, true, "", ""},
        Row{"equals_then_letter", "= x", false, true, "", ""}, Row{"letter", "x", false, false, "", ""},
        Row{"blank_then_letter", " x", false, true, "", ""}, Row{"braced_letter", "{x}", false, true, "", ""},
        Row{"braced_blank_then_letter", "{ %c\n x}", false, true, "", ""},
        Row{"blank_line_before_the_value", "\n\n3pt", false, false, "", ""},
        Row{"brace_then_value_after_a_blank_line", "{\n\n3pt}", false, true, "", ""},
        Row{"capital_b_is_no_by", "By 3pt", false, false, "", ""}, Row{"end_of_input", "", false, false, "", ""}),
    test::caseName);

// A reader that only guesses that a value follows: where a keyword would cut
// the word after it, the value ends before that word.
class ValueAtWordEnds : public testing::TestWithParam<ValueCase> {};

// Only ValueMode::Tex is used here; what varies is the fourth argument, which makes the reader
// check where a keyword ends.
TEST_P(ValueAtWordEnds, EndsBeforeAWordItWouldCut) {
  expectRow(GetParam(), readBoth(GetParam().input, [](const Cursor& at, Env& env) {
              return parseGlueValue(at, env, ValueMode::Tex, KeywordEnds::AtWordEnd);
            }));
}

// The check looks at the whole run of letters and digits, not at one keyword: "3ptplus1fil x" is
// accepted because the run ends at a blank. In "3pt plus 1fil minus 2ptx" blanks separate the
// parts, so only the shrink is given back. A longest unit that cuts a word is not replaced by a
// shorter one or by none within the word: "3 fillet" keeps just "3". A letter beyond ASCII
// continues a word as well, so "3ptä" also ends after the number.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueAtWordEnds,
    testing::Values(Row{"unit_before_a_blank", "3pt x", true, true, "3pt", " x"},
                    Row{"unit_before_a_comma", "3 em, y", true, true, "3 em", ", y"},
                    Row{"unit_at_the_end", "3 pt", true, true, "3 pt", ""},
                    Row{"unit_cutting_a_word", "3 ptolemy", true, true, "3", " ptolemy"},
                    Row{"unit_before_a_latin1_letter", "3ptä", true, true, "3", "ptä"},
                    Row{"longest_unit_cutting_a_word", "3 fillet", true, true, "3", " fillet"},
                    Row{"true_and_unit_in_one_word", "3truept x", true, true, "3truept", " x"},
                    Row{"true_before_a_unit", "3 true mm x", true, true, "3 truemm", " x"},
                    Row{"true_without_a_unit", "3 true story", true, true, "3", " true story"},
                    Row{"true_cutting_a_word", "3 trueman", true, true, "3", " trueman"},
                    Row{"true_before_a_unit_cutting_a_word", "3 trueptx", true, true, "3", " trueptx"},
                    Row{"unit_and_stretch_in_one_word", "3ptplus1fil x", true, true, "3pt", " x"},
                    Row{"stretch_and_shrink_in_one_word", "3ptplus1ptminus2pt x", true, true, "3pt", " x"},
                    Row{"stretch_of_a_bare_number", "3 plus 4pt more", true, true, "3", " more"},
                    Row{"stretch_without_a_unit", "3 plus 4 more", true, true, "3", " plus 4 more"},
                    Row{"stretch_unit_cutting_a_word", "3pt plus 1filler", true, true, "3pt", " plus 1filler"},
                    // The word cut at its end takes every keyword of the run with it.
                    Row{"stretch_in_a_cut_word", "3ptplus1filler", true, true, "3", "ptplus1filler"},
                    Row{"shrink_unit_cutting_a_word", "3pt plus 1fil minus 2ptx", true, true, "3pt", " minus 2ptx"},
                    Row{"no_third_part_in_one_word", "3ptplus1ptminus2ptplus3pt", true, true, "3",
                        "ptplus1ptminus2ptplus3pt"},
                    Row{"stretch_of_a_register", "3pt plus 2\\parindent x", true, true, "3pt", " x"},
                    Row{"letter", "x", false, false, "", ""}),
    test::caseName);

TEST(ValueAtWordEnds, OnlyTheGuessingReaderKeepsTheWord) {
  // Without the fourth argument the unit is taken even from the middle of a word, so "pt" is split
  // off "ptolemy".
  Outcome o = readBoth("3 ptolemy", [](const Cursor& at, Env& env) { return parseGlueValue(at, env, ValueMode::Tex); });
  EXPECT_EQ(o.text, "3 pt");
  EXPECT_EQ(o.rest, "olemy");
  Outcome operand = readBoth(" = 2 emperors", [](const Cursor& at, Env& env) {
    // The operand reader honours the same option. Taking "em" would cut "emperors", so the value
    // ends after the 2, and the blank stays with the word that follows.
    return parseRegisterValue(at, env, ValueMode::Tex, KeywordEnds::AtWordEnd);
  });
  EXPECT_EQ(operand.text, " = 2");
  EXPECT_EQ(operand.rest, " emperors");
}

// parseNostrechValue needs no mode argument and can be handed to readBoth directly. It must stop
// where parseGlueValue stops in mode Nostrech, in front of the register.
TEST(NostrechValue, ReadsNoFactor) {
  Outcome o = readBoth("2\\parindent", parseNostrechValue);
  EXPECT_EQ(o.text, "2");
  EXPECT_EQ(o.rest, "\\parindent");
}

TEST(BracedValueEnd, ReadsBlanksAndTheBrace) {
  // The value is passed in already read and comes back as the result, so the inputs below hold
  // only what follows a value. The text "v" is copied into the arena of the current run because
  // readBoth builds a new harness for each of its two runs.
  const auto close = [](const Cursor& at, Env& env) { return bracedValueEnd(at, env, Text::copy(U"v", env.arena)); };
  // Blank, comment, line feed and blank are all skipped before the brace, and reading stops right
  // after it.
  Outcome ok = readBoth(" %c\n }x", close);
  EXPECT_TRUE(ok.ok);
  EXPECT_EQ(ok.text, "v");
  EXPECT_EQ(ok.rest, "x");
  // With the brace missing, a blank read first makes the failure a consumed one; without a blank
  // the same failure has consumed nothing, as the next case shows.
  Outcome blank = readBoth(" x", close);
  EXPECT_FALSE(blank.ok);
  EXPECT_TRUE(blank.consumed);
  Outcome none = readBoth("x", close);
  EXPECT_FALSE(none.ok);
  EXPECT_FALSE(none.consumed);
}

}  // namespace
}  // namespace morvane::registers
