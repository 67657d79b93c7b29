/*
 * Checks where line feeds are put into text at sentence ends, by tables of input and expected
 * output. The tests cover splitting one line, finding an abbreviation at the start of a text,
 * joining a finished piece to the text after it, and splitting a text of several lines. The prefix
 * tests use the same title and abbreviation tables that the pipeline header offers, so a change to
 * those tables can change the expected lengths.
 */
#include "pipeline/sentences.hpp"

#include <gtest/gtest.h>

#include "harness.hpp"

namespace morvane::pipeline {
namespace {

using test::chars;

// Both texts are written as Latin-1 bytes; in the expected one, the added breaks appear as \n.
struct SentenceCase {
  const char* name;
  std::string line;
  std::string split;
};
void PrintTo(const SentenceCase& c, std::ostream* os) { *os << c.name; }
class Sentences : public testing::TestWithParam<SentenceCase> {};

TEST_P(Sentences, BreaksAtSentenceEnds) { EXPECT_EQ(latin1(sentences(chars(GetParam().line))), GetParam().split); }

// The place of the break tells which rule made it. An ordinary full stop keeps its blank before
// the break ("done. \nThe"), while an abbreviation, a number or a short capitalised word puts the
// break before the blank ("cf.\n The"). Short means six characters with the full stop: "Abcde."
// qualifies and "Abcdef." does not, but the tail of "ABCDEFG." does. The markers MATH and MATHDISP
// replace the blank by the break. A digit starts a sentence after "see." but not after the
// abbreviation "No.", and titles such as "Dr." prevent a break.
INSTANTIATE_TEST_SUITE_P(
    Lines, Sentences,
    testing::Values(SentenceCase{"empty", "", ""},
                    SentenceCase{"full_stop_before_capital", "done. The end", "done. \nThe end"},
                    SentenceCase{"full_stop_before_lower_case", "done. the end", "done. the end"},
                    SentenceCase{"full_stop_and_blank_end_the_line", "end. ", "end. "},
                    SentenceCase{"full_stop_before_digit", "see. 4 more", "see. \n4 more"},
                    SentenceCase{"only_an_abbreviation", "e.g.", "e.g."},
                    SentenceCase{"abbreviation_before_sentence_start", "cf. The", "cf.\n The"},
                    SentenceCase{"abbreviation_in_any_case", "Cf. The", "Cf.\n The"},
                    SentenceCase{"abbreviation_without_sentence_start", "No. 5 is", "No. 5 is"},
                    SentenceCase{"abbreviation_with_blank", "Et al. It", "Et al.\n It"},
                    SentenceCase{"abbreviation_without_full_stop", "ASSN The", "ASSN\n The"},
                    SentenceCase{"prefix_tests_pass_longer_words", "etc. Then vs. And i.e. Its",
                                 "etc.\n Then vs.\n And i.e.\n Its"},
                    SentenceCase{"titles_never_break", "Dr. The", "Dr. The"},
                    SentenceCase{"title_then_capitalised_word", "Mr. Smith. The", "Mr. Smith.\n The"},
                    SentenceCase{"six_character_word", "Abcde. The", "Abcde.\n The"},
                    SentenceCase{"seven_character_word", "Abcdef. The", "Abcdef. \nThe"},
                    SentenceCase{"tail_of_a_long_capital_word", "ABCDEFG. The", "ABCDEFG.\n The"},
                    SentenceCase{"latin1_capital", "\xC9tude. A", "\xC9tude.\n A"},
                    SentenceCase{"label_letters", "see it. a) first", "see it. \na) first"},
                    SentenceCase{"label_in_parentheses", "see it. (a) first", "see it. \n(a) first"},
                    SentenceCase{"letters_to_the_end", "see it. and", "see it. and"},
                    SentenceCase{"empty_label", "see it. () x", "see it. () x"},
                    SentenceCase{"number_takes_its_full_stop", "at 5. Then", "at 5.\n Then"},
                    SentenceCase{"number_with_several_full_stops", "at 5... The", "at 5...\n The"},
                    SentenceCase{"digits_inside_a_word", "abc12. The", "abc12.\n The"},
                    SentenceCase{"decimal_number", "3.14", "3.14"}, SentenceCase{"math_marker", "MATH. x", "MATH.\nx"},
                    SentenceCase{"math_marker_ends_the_line", "MATH. ", "MATH.\n"},
                    SentenceCase{"display_marker", "MATHDISP. x", "MATHDISP.\nx"},
                    SentenceCase{"placeholder_is_a_capitalised_word", "_MATH_. The", "_MATH_.\n The"},
                    SentenceCase{"placeholder_tail", "_MATHDISP_. The", "_MATHDISP_.\n The"},
                    SentenceCase{"abbreviation_inside_a_word", "piano. The", "piano.\n The"},
                    SentenceCase{"lower_case_starts_do_not_count", "cf. the and cf. a", "cf. the and cf. a"},
                    SentenceCase{"tab_is_no_blank", "done.\tThe", "done.\tThe"}),
    test::caseName);

TEST(Sentences, LongLinesTakeLinearTime) {
  // Each of these makes a rule look at a run that a quadratic scan would read again at every position.
  const std::size_t n = 1 << 18;
  // With n = 262144, rereading the rest of the run at each position would take about n * n / 2, or
  // 34 billion, steps. No time is asserted: a quadratic scan shows as a test that hardly ends.
  const std::u32string capitals(n, U'A');
  EXPECT_EQ(sentences(capitals), capitals);
  const std::u32string digits(n, U'7');
  EXPECT_EQ(sentences(digits), digits);
  // The letters after the blank could be a label such as "a)", but no parenthesis closes them, so
  // the scan reaches the end of the text and no break is made.
  const std::u32string label = U". " + std::u32string(n, U'a');
  EXPECT_EQ(sentences(label), label);
}

// A length of 0 means that no entry matches at the start of the text.
struct PrefixCase {
  const char* name;
  std::u32string text;
  std::size_t title;         // titlePrefixLength with the titles
  std::size_t abbreviation;  // abbreviationPrefixLength with the abbreviations
};
void PrintTo(const PrefixCase& c, std::ostream* os) { *os << c.name; }
class PrefixLength : public testing::TestWithParam<PrefixCase> {};

TEST_P(PrefixLength, FindsTheFirstMatchingEntry) {
  EXPECT_EQ(titlePrefixLength(GetParam().text, kTitleAbbreviations), GetParam().title);
  EXPECT_EQ(abbreviationPrefixLength(GetParam().text, kSentenceAbbreviations), GetParam().abbreviation);
}

// Lengths count the full stop and inner blanks: "Mrs. Smith" gives 4 and "eT AL." gives 6. Titles
// are compared with their case, so "MR." gives 0, whereas abbreviations match in any case of the
// text.
INSTANTIATE_TEST_SUITE_P(Texts, PrefixLength,
                         testing::Values(PrefixCase{"title_exact", U"Mrs. Smith", 4, 0},
                                         PrefixCase{"title_case_matters", U"MR. x", 0, 0},
                                         PrefixCase{"title_and_abbreviation", U"Co. Ltd", 0, 3},
                                         PrefixCase{"abbreviation_lowered", U"E.G. x", 0, 4},
                                         PrefixCase{"abbreviation_with_blank", U"eT AL.", 0, 6},
                                         PrefixCase{"text_shorter_than_entry", U"co", 0, 0},
                                         PrefixCase{"empty", U"", 0, 0}, PrefixCase{"phd_title", U"Phd.", 4, 0}),
                         test::caseName);

// "AB" is lowered to "ab", passes over the entry "Ab" and matches the second one. An abbreviation
// entry with a capital can therefore never match, so that table has to be kept in lower case; the
// title lookup compares both sides as they are.
TEST(PrefixLength, LowersOnlyTheText) {
  const std::u32string_view words[] = {U"Ab", U"ab"};
  EXPECT_EQ(abbreviationPrefixLength(U"AB", words), 2u);
  const std::u32string_view upper[] = {U"Ab"};
  EXPECT_EQ(abbreviationPrefixLength(U"Ab", upper), 0u);
  EXPECT_EQ(titlePrefixLength(U"Ab", upper), 2u);
}

// The first argument is a piece already finished, the second what follows it. The choice of a
// break between them does not affect the rest, which is split by the ordinary rules in either
// case.
TEST(BreakBeforeSentenceStart, BreaksOnlyBeforeASentenceStartThenSplitsTheRest) {
  EXPECT_EQ(breakBeforeSentenceStart(U"x.", U" The end. The"), U"x.\n The end. \nThe");
  EXPECT_EQ(breakBeforeSentenceStart(U"x.", U" the end. The"), U"x. the end. \nThe");
  EXPECT_EQ(breakBeforeSentenceStart(U"x.", U""), U"x.");
}

struct LinesCase {
  const char* name;
  std::string text;
  std::string result;
};
void PrintTo(const LinesCase& c, std::ostream* os) { *os << c.name; }
class SplitLines : public testing::TestWithParam<LinesCase> {};

TEST_P(SplitLines, SplitsEachLineAndEndsItWithALineFeed) {
  EXPECT_EQ(latin1(splitLinesIntoSentences(chars(GetParam().text))), GetParam().result);
}

// A line feed ends a line and does not open another, so "a" and "a\n" both give "a\n" and an empty
// text gives nothing. In "MATH. \nb" the marker's blank becomes a break and the line's own end
// follows, hence two line feeds. "done.\nThe" gains no extra break, because each line is split by
// itself.
INSTANTIATE_TEST_SUITE_P(
    Texts, SplitLines,
    testing::Values(LinesCase{"empty_text_has_no_lines", "", ""}, LinesCase{"gains_a_final_line_feed", "a", "a\n"},
                    LinesCase{"keeps_its_final_line_feed", "a\n", "a\n"}, LinesCase{"one_empty_line", "\n", "\n"},
                    LinesCase{"empty_line_inside", "a\n\nb", "a\n\nb\n"},
                    LinesCase{"each_line_split", "done. The end\nx. Y", "done. \nThe end\nx. \nY\n"},
                    LinesCase{"marker_at_line_end", "MATH. \nb", "MATH.\n\nb\n"},
                    LinesCase{"no_rule_spans_lines", "done.\nThe", "done.\nThe\n"}),
    test::caseName);

}  // namespace
}  // namespace morvane::pipeline
