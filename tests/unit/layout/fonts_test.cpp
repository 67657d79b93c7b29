#include "layout/fonts.hpp"

#include "layout_cases.hpp"

namespace morvane::layout::test {
namespace {

class Magstep : public testing::TestWithParam<PieceCase> {};
TEST_P(Magstep, ReadsBlanksAndDigitsOrHalf) { runCase(parseMagstep, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Cases, Magstep,
                         testing::Values(PieceCase{"half", "half", true, true, "half", ""},
                                         PieceCase{"half_and_letters", " halfway", true, true, "half", "way"},
                                         PieceCase{"digits_as_read", "007 x", true, true, "007", " x"},
                                         PieceCase{"part_of_half", "hat", false, true, "", ""},
                                         PieceCase{"blank_then_neither", " x", false, true, "", ""},
                                         PieceCase{"neither", "x", false, false, "", ""}),
                         morvane::test::caseName);

TEST(Magstep, FailureErrorNamesTheBlanksADigitAndHalf) {
  morvane::test::Harness h("x", morvane::test::kRecordErrors);
  EXPECT_EQ(
      h.shown(parseMagstep(h.start(), h.env).error),
      "\"t\" (line 1, column 1):\nunexpected \"x\"\nexpecting space, \"~\", \"\\t\", end of line, \"%\", digit or "
      "\"half\"");
}

class FontDeclaration : public testing::TestWithParam<ReaderCase> {};
TEST_P(FontDeclaration, IsReadWhole) { runCase(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Cases, FontDeclaration,
    testing::Values(ReaderCase{"equals", fontArguments, "\\x=cmr10", kEmpty, ""},
                    ReaderCase{"without_equals", fontArguments, "\\x cmr10", kEmpty, ""},
                    ReaderCase{"blanks_everywhere", fontArguments, " \\x = cmr 10", kEmpty, ""},
                    ReaderCase{"blanks_after_the_name_dropped", fontArguments, "\\x=cmr10 b", kEmpty, "b"},
                    ReaderCase{"blank_line_after_the_name_stays", fontArguments, "\\x=cmr10\n\nb", kEmpty, "\n\nb"},
                    ReaderCase{"letter_after_the_digits", fontArguments, "\\x=ptmr8t", kEmpty, "t"},
                    ReaderCase{"extension", fontArguments, "\\x=cmr10.pfb", kEmpty, ".pfb"},
                    ReaderCase{"at", fontArguments, "\\x=cmr10 at 12pt x", kEmpty, " x"},
                    ReaderCase{"at_without_blanks", fontArguments, "\\x=cmr10at12pt", kEmpty, ""},
                    ReaderCase{"scaled", fontArguments, "\\x=cmr10 scaled 1200 x", kEmpty, " x"},
                    ReaderCase{"scaled_without_blanks", fontArguments, "\\x=cmr10scaled1200", kEmpty, ""},
                    ReaderCase{"scaled_fraction", fontArguments, "\\x=cmr10 scaled 1.5", kEmpty, ".5"},
                    ReaderCase{"scaled_then_unit", fontArguments, "\\x=cmr10 scaled 1200pt", kEmpty, "pt"},
                    ReaderCase{"scaled_dimension", fontArguments, "\\x=cmr10 scaled .5pt", kEmpty, ""},
                    ReaderCase{"magstep", fontArguments, "\\x=cmr10 scaled\\magstep2 x", kEmpty, " x"},
                    ReaderCase{"magstep_half", fontArguments, "\\x=cmr10 scaled \\magstephalf", kEmpty, ""},
                    ReaderCase{"magstep_blank_half", fontArguments, "\\x=cmr10 scaled \\magstep half", kEmpty, ""},
                    ReaderCase{"magstep_blank_digit", fontArguments, "\\x=cmr10 scaled \\magstep 3", kEmpty, ""},
                    ReaderCase{"comment_before_the_factor", fontArguments, "\\x=cmr10 scaled%c\n1200", kEmpty, ""},
                    ReaderCase{"capital_keyword", fontArguments, "\\x=cmr10 At 12pt", kEmpty, "At 12pt"},
                    ReaderCase{"word_without_a_or_s", fontArguments, "\\x=cmr10 The text", kEmpty, "The text"},
                    ReaderCase{"word_beginning_with_a", fontArguments, "\\x=cmr10 and more", "", ""},
                    ReaderCase{"word_beginning_with_s", fontArguments, "\\x=cmr10\nsome", "", ""},
                    ReaderCase{"word_beginning_with_at", fontArguments, "\\x=cmr10 attic", "", ""},
                    ReaderCase{"at_at_the_end", fontArguments, "\\x=cmr10 at", "", ""},
                    ReaderCase{"magstep_braced", fontArguments, "\\x=cmr10 scaled\\magstep{2}", "", ""},
                    ReaderCase{"magstep_broken_half", fontArguments, "\\x=cmr10 scaled\\magstephal", "", ""},
                    ReaderCase{"blank_line_before_the_factor", fontArguments, "\\x=cmr10 scaled\n\n1200", "", ""},
                    ReaderCase{"name_without_digits", fontArguments, "\\x=cmr x", "", ""},
                    ReaderCase{"path", fontArguments, "\\x=/fonts/cmr10", "", ""},
                    ReaderCase{"no_control_sequence", fontArguments, " x=cmr10", "", ""},
                    ReaderCase{"in_a_formula", fontArguments, "\\x=cmr10 at 1pt", kEmpty, "", Mode::Math}),
    morvane::test::caseName);

}  // namespace
}  // namespace morvane::layout::test
