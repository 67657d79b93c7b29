/*
 * Checks the readers that turn a dimension into text: a number with "true" and a unit, a factor
 * with a register as its unit, and the unsigned and signed forms that accept both. The rows show
 * which blanks and signs are kept and what is left unread. The consumed flag of the failures
 * matters as much as the text: the two narrow readers may fail after consuming input, while the
 * unsigned one gives it back, which lets another reading be tried.
 */
#include "registers/dimension.hpp"

#include <gtest/gtest.h>

#include "value_cases.hpp"

namespace morvane::registers {
namespace {

using Row = ValueCase;

// Pairs a value case with the mode it runs in, for readers whose result depends on the mode.
struct ModeRow {
  ValueMode mode;
  ValueCase row;
};
void PrintTo(const ModeRow& c, std::ostream* os) { *os << c.row.name; }
// The name sits one level down in the row, so these suites need their own name function.
// GoogleTest wants the names unique within a suite and made of letters, digits and underscores.
auto modeRowName = [](const auto& p) { return std::string(p.param.row.name); };

/// The state of every case: the built-in registers and a declared \mylen.
Cursor withMylen(const Cursor& at, Env& env) {
  // Keeps the input position and replaces the state alone, so the columns and the rest are those
  // of the original input.
  return Cursor{at.input, withRegister(at.state, env.arena, U"\\mylen", U"dimen")};
}

class NumericDimension : public testing::TestWithParam<ValueCase> {};

// Both text arguments are empty, so the expected text is made of nothing but what was read from
// the input.
TEST_P(NumericDimension, ReadsANumberWithTrueAndUnit) {
  expectRow(GetParam(), readBoth(GetParam().input,
                                 [](const Cursor& at, Env& env) { return numericDimension(at, env, Text(), Text()); }));
}

// Blanks before "true" or the unit are kept, those between "true" and the unit are dropped: "3
// true  pt x" gives "3 truept". A comment vanishes with its line end but the blanks around it
// stay, hence the two blanks in "12  pt". A unit is optional, yet a t after the number must go on
// as "true", so "1 to" fails with input consumed.
INSTANTIATE_TEST_SUITE_P(Cases, NumericDimension,
                         testing::Values(Row{"unit", "12pt", true, true, "12pt", ""},
                                         Row{"blanks_kept", " 1,5 mm", true, true, " 1,5 mm", ""},
                                         Row{"blanks_after_true_dropped", "3 true  pt x", true, true, "3 truept", " x"},
                                         Row{"true_and_unit_together", "1truept", true, true, "1truept", ""},
                                         Row{"true_without_unit", "1 true x", true, true, "1 true", " x"},
                                         Row{"dot_before_unit", "5.pt", true, true, "5.pt", ""},
                                         Row{"leading_dot", ".5pt", true, true, ".5pt", ""},
                                         Row{"comment_between_number_and_unit", "12 %c\n pt", true, true, "12  pt", ""},
                                         Row{"blank_after_the_unit_stays", "12pt x", true, true, "12pt", " x"},
                                         // A bare number leaves the blanks after it, so that "A \tolerance=500 words"
                                         // keeps the blank between its words.
                                         Row{"bare_number_leaves_its_blanks", "12 x", true, true, "12", " x"},
                                         Row{"bare_number_leaves_a_line_end", "12\nx", true, true, "12", "\nx"},
                                         Row{"bare_number_before_a_blank_line", "12\n\npt", true, true, "12", "\n\npt"},
                                         Row{"t_that_is_not_true", "1 to", false, true, "", ""},
                                         Row{"lone_dot", ".", false, true, "", ""},
                                         Row{"letter", "x", false, false, "", ""}),
                         test::caseName);

class RegisterDimension : public testing::TestWithParam<ModeRow> {};

// The three text arguments are empty, and the cursor comes from withMylen so that a declared
// register can serve as the unit.
TEST_P(RegisterDimension, ReadsAFactorAndARegisterUnit) {
  const ValueMode mode = GetParam().mode;
  expectRow(GetParam().row, readBoth(GetParam().row.input, [mode](const Cursor& at, Env& env) {
              return registerDimension(withMylen(at, env), env, mode, Text(), Text(), Text());
            }));
}

// A numbered register is kept without its factor: "3\dimen0" gives "\dimen0". In Dimen mode
// "\language3" is read as the factor, so alone it fails for want of a register; in Nostrech mode
// no factor is read, \language itself is the register and the 3 is left. For the same reason
// "2\parindent" fails in Nostrech mode with nothing consumed.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegisterDimension,
    testing::Values(
        ModeRow{ValueMode::Dimen, {"factor_and_register", "0.5\\textwidth", true, true, "0.5\\textwidth", ""}},
        ModeRow{ValueMode::Dimen,
                {"blank_before_the_register_kept", "2 \\parindent plus 1pt", true, true, "2 \\parindent", " plus 1pt"}},
        ModeRow{ValueMode::Dimen, {"register_alone", "\\baselineskip", true, true, "\\baselineskip", ""}},
        ModeRow{ValueMode::Dimen, {"count_register_as_unit", "2\\language", true, true, "2\\language", ""}},
        ModeRow{ValueMode::Dimen, {"token_register_as_unit", "2\\year", true, true, "2\\year", ""}},
        ModeRow{ValueMode::Dimen, {"declared_register", "0.5\\mylen", true, true, "0.5\\mylen", ""}},
        ModeRow{ValueMode::Dimen, {"numbered_register_drops_the_factor", "3\\dimen0", true, true, "\\dimen0", ""}},
        ModeRow{ValueMode::Dimen,
                {"reference_as_factor", "\\language3\\parindent", true, true, "\\language3\\parindent", ""}},
        ModeRow{ValueMode::Dimen, {"unit_keyword_is_no_register", "2pt", false, true, "", ""}},
        ModeRow{ValueMode::Dimen, {"unknown_command", "2\\foo", false, true, "", ""}},
        ModeRow{ValueMode::Dimen, {"reference_without_register", "\\language3", false, true, "", ""}},
        ModeRow{ValueMode::Math, {"math_mode_reads_a_factor", "2\\parindent", true, true, "2\\parindent", ""}},
        ModeRow{ValueMode::Nostrech, {"nostrech_register_alone", "\\parindent", true, true, "\\parindent", ""}},
        ModeRow{ValueMode::Nostrech, {"nostrech_reads_no_factor", "2\\parindent", false, false, "", ""}},
        ModeRow{ValueMode::Nostrech, {"nostrech_leaves_the_digits", "\\language3", true, true, "\\language", "3"}}),
    modeRowName);

class RegisterFactor : public testing::TestWithParam<ModeRow> {};

// A missing factor is a success with empty text, so the register can be read right after it
// without a special case.
TEST_P(RegisterFactor, NeverFails) {
  const ValueMode mode = GetParam().mode;
  expectRow(GetParam().row, readBoth(GetParam().row.input,
                                     [mode](const Cursor& at, Env& env) { return registerFactor(at, env, mode); }));
}

// The factor drops its sign, as "-0.5" gives "0.5". \hsize is no count value, and reading it as
// one fails after the command; here that failure is undone, and the name is still there to be read
// as the register.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegisterFactor,
    testing::Values(ModeRow{ValueMode::Nostrech,
                            {"nostrech_reads_nothing", "2\\parindent", true, false, "", "2\\parindent"}},
                    ModeRow{ValueMode::Dimen, {"number", "2\\parindent", true, true, "2", "\\parindent"}},
                    ModeRow{ValueMode::Strech, {"sign_dropped", "-0.5\\parindent", true, true, "0.5", "\\parindent"}},
                    ModeRow{ValueMode::Dimen, {"letter_gives_nothing", "x", true, false, "", "x"}},
                    ModeRow{ValueMode::Empty, {"failed_read_is_undone", "\\hsize", true, false, "", "\\hsize"}}),
    modeRowName);

class SignedDimension : public testing::TestWithParam<ValueCase> {};

// Runs in Dimen mode, where a factor may stand before a register.
TEST_P(SignedDimension, ReadsOneSignThenTheDimension) {
  expectRow(GetParam(), readBoth(GetParam().input, [](const Cursor& at, Env& env) {
              return signedDimension(at, env, ValueMode::Dimen, Text());
            }));
}

// The first sign is kept. A second one is accepted just before a factor, which drops it:
// "--2\parindent" gives "-2\parindent", while "--1pt" fails because a number with a unit has no
// place for a sign. In "1.5\foo" the unknown command is no unit, so the bare number stands and
// \foo is left. A numbered register loses the sign with the factor: "-3\dimen0" gives "\dimen0".
INSTANTIATE_TEST_SUITE_P(
    Cases, SignedDimension,
    testing::Values(Row{"minus_register", "-\\textwidth", true, true, "-\\textwidth", ""},
                    Row{"sign_blank_factor_register", "- 0.5\\textwidth", true, true, "- 0.5\\textwidth", ""},
                    Row{"plus_blank_number", "+ 2pt", true, true, "+ 2pt", ""},
                    Row{"minus_number", "-3pt", true, true, "-3pt", ""}, Row{"no_sign", "2pt", true, true, "2pt", ""},
                    Row{"second_sign_read_by_the_factor", "--2\\parindent", true, true, "-2\\parindent", ""},
                    Row{"unknown_command_after_number", "1.5\\foo", true, true, "1.5", "\\foo"},
                    Row{"numbered_register_drops_the_sign", "-3\\dimen0", true, true, "\\dimen0", ""},
                    Row{"two_signs_before_a_unit", "--1pt", false, true, "", ""},
                    Row{"sign_then_letter", "-x", false, true, "", ""},
                    Row{"letter", "x", false, false, "", "",
                        "\"t\" (line 1, column 1):\nunexpected \"x\"\nexpecting \"-\", \"+\", space, \"~\", "
                        "\"\\t\", end of line, \"%\", \"\\\\csname\", \"\\\\\", digit, \".\" or \",\""}),
    test::caseName);

// numericDimension fails on "1 to" and "." with input consumed; here the same inputs must come
// back untouched. "-x" is in the list because a sign is not read at this level.
TEST(UnsignedDimension, FailsWithoutConsumingInput) {
  for (const char* input : {"1 to", ".", "x", "-x"}) {
    Outcome o = readBoth(
        input, [](const Cursor& at, Env& env) { return unsignedDimension(at, env, ValueMode::Dimen, Text(), Text()); });
    // The input is added to the message, since a plain loop gives no case name to tell the rows
    // apart.
    EXPECT_FALSE(o.ok) << input;
    EXPECT_FALSE(o.consumed) << input;
  }
}

// The lead comes first, then the sign, then the text with its own blanks: "%", "-" and " 3pt" give
// "%- 3pt". The "%" is only a visible mark for the lead, passed in as text and not read as a
// comment.
TEST(UnsignedDimension, PutsTheLeadAndTheSignInFront) {
  Outcome o = readBoth(" 3pt", [](const Cursor& at, Env& env) {
    return unsignedDimension(at, env, ValueMode::Dimen, Text::copy(U"%", env.arena), Text::copy(U"-", env.arena));
  });
  EXPECT_EQ(o.text, "%- 3pt");
  // Repeats the check with a register as the unit, because the prefixes must also survive on the
  // path that reads a factor and a register.
  Outcome r = readBoth(" 2\\parindent", [](const Cursor& at, Env& env) {
    return unsignedDimension(at, env, ValueMode::Dimen, Text::copy(U"%", env.arena), Text::copy(U"-", env.arena));
  });
  EXPECT_EQ(r.text, "%- 2\\parindent");
}

}  // namespace
}  // namespace morvane::registers
