/*
 * Checks how one \setlength or \addtolength command is read from the start of a text, with its
 * name and value each braced or bare. The cases run through the shared register-level helper,
 * which compares the outcome and the text left over with the table.
 */
#include "register_commands/length_assignments.hpp"

#include <gtest/gtest.h>

#include "register_level.hpp"

namespace morvane::register_commands::test {
namespace {

class SetlengthCommand : public testing::TestWithParam<ReadCase> {};
// Each case runs a second time in math mode with the same expectations, so the command must read
// alike in both modes.
TEST_P(SetlengthCommand, ReadsNameAndValue) {
  expectRead(level<&setlengthCommand>, GetParam());
  expectRead(level<&setlengthCommand>, GetParam(), Mode::Math);
}
// The last column is the text left unread. A bare value also takes the blank after it, so "0pt x"
// leaves "x", while a braced value leaves " x". Name and value choose their braces separately, and
// one read stops after one assignment, leaving a second \setlength in place. An unclosed brace, an
// empty name or a letter in place of a command makes the read fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetlengthCommand,
    testing::Values(ReadCase{"both_braced", " \\setlength{\\parindent}{0pt} x", true, true, " x"},
                    ReadCase{"bare_name", "\\setlength\\parindent{0pt}", true, true, ""},
                    ReadCase{"bare_value", "\\setlength{\\parindent}0pt", true, true, ""},
                    ReadCase{"bare_value_drops_the_blank_after_it", "\\setlength\\parindent 0pt x", true, true, "x"},
                    ReadCase{"equals", "\\setlength\\parindent=0pt", true, true, ""},
                    ReadCase{"addtolength", "\\addtolength{\\textwidth}{-1cm}", true, true, ""},
                    ReadCase{"blank_before_the_brace", "\\setlength {\\parindent}{0pt}", true, true, ""},
                    ReadCase{"blank_before_a_bare_name", "\\setlength \\parindent{0pt} b", true, true, " b"},
                    ReadCase{"blanks_inside_the_braces", "\\setlength{ \\parindent }{ 0pt }", true, true, ""},
                    ReadCase{"undeclared_name", "\\setlength{\\foo}{1em}", true, true, ""},
                    ReadCase{"glue", "\\setlength{\\parskip}{0pt plus 1pt}", true, true, ""},
                    ReadCase{"braces_pair_independently", "\\setlength\\x{3pt}\\setlength{\\x}3pt", true, true,
                             "\\setlength{\\x}3pt"},
                    ReadCase{"value_unclosed", "\\setlength{\\parindent}{0pt", false, false, ""},
                    ReadCase{"name_unclosed", "\\setlength{\\parindent 0pt}", false, false, ""},
                    ReadCase{"no_name", "\\setlength{}{0pt}", false, false, ""},
                    ReadCase{"letter", "\\setlength x", false, false, ""}),
    morvane::test::caseName);

}  // namespace
}  // namespace morvane::register_commands::test
