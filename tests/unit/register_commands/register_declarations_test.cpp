/*
 * Checks the commands that declare registers: which kind they store under the new name, which
 * initial value text goes with it and where reading stops. These commands change the state, so the
 * tests call runLevelBoth themselves with the name to look up and compare the printed entry;
 * expectRead would demand an unchanged state. One table covers the command names, a second the
 * ways to write the name and the value, and two single tests cover names already in use and the
 * blank before the command.
 */
#include "register_commands/register_declarations.hpp"

#include <gtest/gtest.h>

#include "register_level.hpp"

namespace morvane::register_commands::test {
namespace {

using morvane::test::runLevelBoth;

// Each constant is an instance of the level adapter for one reader, which gives the readers the
// common signature that a table row can store.
constexpr auto kNewcount = &level<&newcountCommand>;
constexpr auto kNewdimen = &level<&newdimenCommand>;
constexpr auto kNewskip = &level<&newskipCommand>;
constexpr auto kNewtoks = &level<&newtoksCommand>;

// A row pairs the reader with the input by hand, and nothing derives one from the other: a new row
// must name the reader that handles its command, as \newlength goes with kNewdimen. Kind, value
// and rest stay empty in failing rows, since the test returns before it compares them.
struct DeclarationCase {
  const char* name;
  morvane::test::Level declare;
  std::string input;  // starts with the command
  bool ok;            // a failure consumes nothing
  std::string kind;   // of the entry under \foo
  std::string value;  // its initial value text
  std::string rest;
};
void PrintTo(const DeclarationCase& c, std::ostream* os) { *os << c.name; }

/// The printed entry of a register \foo declared before any blank text.
std::string fooRegister(const std::string& kind, const std::string& value) {
  // With kind "count" and value "5" this ends in "count" (TexEmpty "5") "". The raw string keeps
  // both backslashes of "\\foo", because the printed form escapes them.
  return R"(TexRegistry (TexCommand "\\foo" [] "") ")" + kind + R"(" (TexEmpty ")" + value + R"(") "")";
}

class Declaration : public testing::TestWithParam<DeclarationCase> {};
TEST_P(Declaration, StoresARegister) {
  const auto& c = GetParam();
  const auto out = runLevelBoth(c.declare, c.input, "\\foo");
  EXPECT_EQ(out.ok, c.ok);
  // Success may consume input or not, but a failure has to give all of it back.
  EXPECT_FALSE(out.consumed && !out.ok);
  // Stops on either flag, so a wrong result is reported once above and the fields of a failed run
  // are not compared.
  if (!out.ok || !c.ok) return;
  EXPECT_EQ(out.value, "TexEmpty \"\"");
  EXPECT_EQ(out.meaning, fooRegister(c.kind, c.value));
  EXPECT_EQ(out.rest, c.rest);
}
// Six commands end in four kinds: \newlength stores a dimen, \newmuskip a skip and \newtoks the
// kind named "token".
INSTANTIATE_TEST_SUITE_P(Kinds, Declaration,
                         testing::Values(DeclarationCase{"count", kNewcount, "\\newcount\\foo", true, "count", "", ""},
                                         DeclarationCase{"dimen", kNewdimen, "\\newdimen\\foo", true, "dimen", "", ""},
                                         DeclarationCase{"length", kNewdimen, "\\newlength\\foo", true, "dimen", "",
                                                         ""},
                                         DeclarationCase{"skip", kNewskip, "\\newskip\\foo", true, "skip", "", ""},
                                         DeclarationCase{"muskip", kNewskip, "\\newmuskip\\foo", true, "skip", "", ""},
                                         DeclarationCase{"toks", kNewtoks, "\\newtoks\\foo", true, "token", "", ""}),
                         morvane::test::caseName);
// Blanks count differently around the equals sign: "\foo = 5 x" stores " 5", without the blank
// before the sign but with the one after it, while "\foo 5" stores "5". A glue value is read whole
// but stored in part: of "1pt plus 2pt" only "1pt" is kept and nothing is left over. Once an
// equals sign is there a value must follow, so "= word" and "={abc}" fail, whereas "word" or
// "{abc}" straight after the name stays unread and the declaration succeeds.
INSTANTIATE_TEST_SUITE_P(
    Readings, Declaration,
    testing::Values(
        DeclarationCase{"blank_before_the_name", kNewcount, "\\newcount \\foo", true, "count", "", ""},
        DeclarationCase{"comment_before_the_name", kNewcount, "\\newcount%c\n\\foo", true, "count", "", ""},
        DeclarationCase{"braced_name", kNewdimen, "\\newlength{\\foo}", false, "", "", ""},
        DeclarationCase{"blank_line_before_the_name", kNewcount, "\\newcount\n\n\\foo", false, "", "", ""},
        DeclarationCase{"equals", kNewcount, "\\newcount\\foo=5", true, "count", "5", ""},
        DeclarationCase{"blanks_around_equals", kNewcount, "\\newcount\\foo = 5 x", true, "count", " 5", " x"},
        DeclarationCase{"value_without_equals", kNewcount, "\\newcount\\foo 5", true, "count", "5", ""},
        DeclarationCase{"glue_value", kNewskip, "\\newskip\\foo 1pt plus 2pt", true, "skip", "1pt", ""},
        DeclarationCase{"word_after_the_name", kNewcount, "\\newcount\\foo word", true, "count", "", "word"},
        DeclarationCase{"equals_then_word", kNewcount, "\\newcount\\foo= word", false, "", "", ""},
        DeclarationCase{"toks_braced_after_equals", kNewtoks, "\\newtoks\\foo={abc}", false, "", "", ""},
        DeclarationCase{"toks_braced", kNewtoks, "\\newtoks\\foo{abc}", true, "token", "", "{abc}"}),
    morvane::test::caseName);

// The last argument is the name whose meaning gets printed, so it has to repeat the name declared
// in the input.
TEST(Declaration, TakesAnyName) {
  // A built-in register gets the new kind; a protected command name becomes a register like any other.
  EXPECT_EQ(runLevelBoth(kNewcount, "\\newcount\\parindent", "\\parindent").meaning,
            R"(TexRegistry (TexCommand "\\parindent" [] "") "count" (TexEmpty "") "")");
  EXPECT_EQ(runLevelBoth(kNewdimen, "\\newdimen\\section", "\\section").meaning,
            R"(TexRegistry (TexCommand "\\section" [] "") "dimen" (TexEmpty "") "")");
}

// The blank before the command ends up in two places: in the node left in the tree and in the last
// field of the stored entry, which fooRegister assumes to be empty.
TEST(Declaration, KeepsTheBlankBeforeIt) {
  const auto out = runLevelBoth(kNewcount, " \\newcount\\foo", "\\foo");
  EXPECT_EQ(out.value, "TexEmpty \" \"");
  EXPECT_EQ(out.meaning, R"(TexRegistry (TexCommand "\\foo" [] "") "count" (TexEmpty "") " ")");
}

}  // namespace
}  // namespace morvane::register_commands::test
