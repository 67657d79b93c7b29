// The value readers on values written through user macros, expanded by
// macros::expandMacro.
#include <gtest/gtest.h>

#include "macro_fixture.hpp"
#include "registers/count_value.hpp"
#include "registers/expand_in_input.hpp"
#include "registers/unit_readers.hpp"
#include "registers/values.hpp"

namespace morvane::registers {
namespace {

using TextReaderFn = Reply<Text> (*)(const Cursor&, Env&);
// Pairs a reader with a row, so that one table can cover readers of different kinds of value.
struct MacroCase {
  const char* name;
  TextReaderFn read;
  ValueCase row;
};
void PrintTo(const MacroCase& c, std::ostream* os) { *os << c.name; }
class ValueThroughMacros : public testing::TestWithParam<MacroCase> {};

// These wrappers fix the mode and leave out the further parameters, which gives the readers the
// one signature TextReaderFn asks for; registerUnit has it already and goes into the table
// directly.
Reply<Text> countValue(const Cursor& at, Env& env) { return parseCountValue(at, env, ValueMode::Dimen); }
Reply<Text> registerValue(const Cursor& at, Env& env) { return parseRegisterValue(at, env, ValueMode::Dimen); }
Reply<Text> glueValue(const Cursor& at, Env& env) { return parseGlueValue(at, env, ValueMode::Dimen); }

TEST_P(ValueThroughMacros, ReadsTheValueFromTheExpansion) {
  const MacroCase& c = GetParam();
  expectRow(c.row, readBoth(c.row.input, withTestMacros(c.read)));
}

using Row = ValueCase;
// The count rows expect the sign to be read but left out of the text ("\minus5" gives "5"), while
// glue keeps it ("-3pt"). An equals sign or a "plus" counts only when written directly: "\eq"
// fails, and "\plustwo" is left unexpanded after "3pt". In "2\two" the reader looks for a register
// after the factor 2; \two gives only a digit, so the rewrite is taken back and the call is in the
// rest again.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueThroughMacros,
    testing::Values(
        MacroCase{"digits", countValue, Row{"", "\\two3", true, true, "23", ""}},
        MacroCase{"macro_as_sign", countValue, Row{"", "\\minus5", true, true, "5", ""}},
        MacroCase{"blanks_from_the_expansion_kept", countValue, Row{"", "-\\spaced", true, true, " \\tolerance", ""}},
        MacroCase{"blank_before_the_call_read_as_blanks", registerValue, Row{"", "= \\w", true, true, "= 3pt", ""}},
        MacroCase{"equals_from_a_macro_is_no_equals", registerValue, Row{"", "\\eq", false, true, "", ""}},
        MacroCase{"sign_then_macro", glueValue, Row{"", "-\\w", true, true, "-3pt", ""}},
        MacroCase{"sign_from_a_macro", glueValue, Row{"", "\\minus2pt", true, true, "-2pt", ""}},
        MacroCase{"plus_from_a_macro_is_no_part", glueValue, Row{"", "3pt\\plustwo", true, true, "3pt", "\\plustwo"}},
        MacroCase{"register_from_a_macro", glueValue, Row{"", "0.5\\widthmacro", true, true, "0.5\\textwidth", ""}},
        MacroCase{"failed_register_form_undoes_its_expansion", glueValue, Row{"", "2\\two", true, true, "2", "\\two"}},
        MacroCase{"numbered_register_from_a_macro", registerUnit, Row{"", "\\dimenthree", true, true, "\\dimen3", ""}}),
    test::caseName);

// The equals sign is read first, so the endless expansion starts in the middle of a value. It must
// leave the reader as a Fatal exception, not as a failed reply that a caller could answer by
// trying another form.
TEST(ValueThroughMacros, ASelfCallingMacroStopsTheRun) {
  test::Harness h("=\\recur");
  EXPECT_THROW(withTestMacros(registerValue)(h.start(), h.env), Fatal);
}

}  // namespace
}  // namespace morvane::registers
