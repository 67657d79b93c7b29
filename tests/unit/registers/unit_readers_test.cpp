/*
 * Table tests for unitKeyword, which reads a unit, and registerUnit, which reads a numbered
 * register. Each row passes through readBoth, which runs the reader with errors recorded and again
 * without and requires equal outcomes, and expectRow then compares the outcome with the row.
 * Failing rows fix the consumed flag as well, because the two readers differ in when a failure
 * counts as having taken input.
 */
#include "registers/unit_readers.hpp"

#include <gtest/gtest.h>

#include "value_cases.hpp"

namespace morvane::registers {
namespace {

using Row = ValueCase;
class UnitKeyword : public testing::TestWithParam<ValueCase> {};

TEST_P(UnitKeyword, ReadsBlanksAndOneUnit) { expectRow(GetParam(), readBoth(GetParam().input, unitKeyword)); }

// Blanks and comments before the unit are read but left out of the text, so "%c\nem" gives "em".
// The longest unit wins: "filllll" gives "filll" and leaves "ll". A failure reports nothing
// consumed even after a blank, as " x" shows.
INSTANTIATE_TEST_SUITE_P(Cases, UnitKeyword,
                         testing::Values(Row{"blank_and_pt", " pt", true, true, "pt", ""},
                                         Row{"longest_fil_first", "filllll", true, true, "filll", "ll"},
                                         Row{"fill", "fill}", true, true, "fill", "}"},
                                         Row{"fil", "fil ", true, true, "fil", " "},
                                         Row{"next_letter_not_examined", "ptx", true, true, "pt", "x"},
                                         Row{"comment_before_the_unit", "%c\nem", true, true, "em", ""},
                                         Row{"blank_then_no_unit", " x", false, false, "", ""},
                                         Row{"case_matters", "PT", false, false, "", ""},
                                         Row{"unit_cut_short", "e", false, false, "", ""},
                                         Row{"blank_line_ends_the_blanks", " \n\npt", false, false, "", ""},
                                         Row{"end_of_input", "", false, false, "", ""}),
                         test::caseName);

class RegisterUnit : public testing::TestWithParam<ValueCase> {};

TEST_P(RegisterUnit, ReadsANumberedRegister) { expectRow(GetParam(), readBoth(GetParam().input, registerUnit)); }

// The blank before the number is dropped, so "\\dimen 3" gives "\\dimen3". Once a command has been
// read a failure counts as consumed, as for "\\dimen x" and "\\parskip". Unlike unitKeyword, this
// reader takes no blank in front.
INSTANTIATE_TEST_SUITE_P(Cases, RegisterUnit,
                         testing::Values(Row{"dimen", "\\dimen3", true, true, "\\dimen3", ""},
                                         Row{"skip_then_unit", "\\skip12pt", true, true, "\\skip12", "pt"},
                                         Row{"blank_before_the_number", "\\dimen 3", true, true, "\\dimen3", ""},
                                         Row{"no_number", "\\dimen x", false, true, "", ""},
                                         Row{"named_register", "\\parskip", false, true, "", ""},
                                         Row{"blank_before_the_backslash", " \\dimen3", false, false, "", ""},
                                         Row{"letter", "x", false, false, "", ""}),
                         test::caseName);

}  // namespace
}  // namespace morvane::registers
