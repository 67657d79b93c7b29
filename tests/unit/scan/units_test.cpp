/*
 * Checks parseUnit, which tries a fixed list of unit keywords in order and returns the first that
 * matches at the cursor. One table covers matches and failures alike, and a separate test fixes
 * the error message. The reader does not skip blanks, is strict about letter case and does not ask
 * what follows the keyword.
 */
#include "scan/units.hpp"

#include <gtest/gtest.h>

#include "harness.hpp"

namespace morvane::scan {
namespace {

using test::Harness;

// An empty unit stands for failure, so the test derives both the expected success and the expected
// consumption from this one field.
struct UnitCase {
  const char* name;
  std::string input;
  std::string unit;  // empty: parseUnit fails without consuming input
  std::string rest;
};
void PrintTo(const UnitCase& c, std::ostream* os) { *os << c.name; }
class ParseUnit : public testing::TestWithParam<UnitCase> {};

TEST_P(ParseUnit, ReadsTheFirstKeywordThatMatches) {
  const UnitCase& c = GetParam();
  for (bool errorsOn : {true, false}) {
    Harness h(c.input, errorsOn);
    auto r = parseUnit(h.start(), h.env);
    EXPECT_EQ(r.ok, !c.unit.empty());
    EXPECT_EQ(r.consumed, !c.unit.empty());
    if (r.ok) {
      EXPECT_EQ(latin1(r.value), c.unit);
      EXPECT_EQ(Harness::rest(r.next), c.rest);
    }
  }
}

// The order of the "fil" family matters: the longer words are tried first, as otherwise "filll"
// would end as "fil" with "ll" left over. A failed attempt must give its letters back: "em" shares
// its e with "ex", which is tried before it, and "fix" fails with nothing consumed although "fi"
// matched. A match needs no word end, so "emph" gives "em" and leaves "ph".
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseUnit,
    testing::Values(UnitCase{"pt", "pt", "pt", ""}, UnitCase{"cm", "cm", "cm", ""}, UnitCase{"mm", "mm", "mm", ""},
                    UnitCase{"in", "in", "in", ""}, UnitCase{"pc", "pc", "pc", ""}, UnitCase{"ex", "ex", "ex", ""},
                    UnitCase{"bp", "bp", "bp", ""}, UnitCase{"dd", "dd", "dd", ""}, UnitCase{"cc", "cc", "cc", ""},
                    UnitCase{"sp", "sp", "sp", ""}, UnitCase{"em_after_ex_is_undone", "em", "em", ""},
                    UnitCase{"filll", "filll", "filll", ""}, UnitCase{"fill", "fill ", "fill", " "},
                    UnitCase{"fil_at_end", "fil", "fil", ""}, UnitCase{"fil_then_letter", "filx", "fil", "x"},
                    UnitCase{"fill_then_s", "fills", "fill", "s"}, UnitCase{"letter_after_pt", "ptx", "pt", "x"},
                    UnitCase{"emph", "emph", "em", "ph"}, UnitCase{"partial_fil", "fix", "", ""},
                    UnitCase{"lone_f", "f", "", ""}, UnitCase{"lone_e", "e", "", ""},
                    UnitCase{"upper_case", "Pt", "", ""}, UnitCase{"all_upper", "PT", "", ""},
                    UnitCase{"upper_em", "Em", "", ""}, UnitCase{"true_is_no_unit", "true", "", ""},
                    UnitCase{"blank_first", " pt", "", ""}, UnitCase{"end_of_input", "", "", ""}),
    test::caseName);

// Every attempt fails back to column 1, so all the keywords are listed together in the order they
// are tried. The message names "f" as unexpected and not the x at which "fil" broke off, since
// that partial match was undone.
TEST(ParseUnit, FailureExpectsAllFourteenAtItsStart) {
  Harness h("fix", test::kRecordErrors);
  auto r = parseUnit(h.start(), h.env);
  EXPECT_EQ(h.shown(r.error),
            "\"t\" (line 1, column 1):\nunexpected \"f\"\nexpecting \"pt\", \"cm\", \"mm\", \"in\", \"pc\", \"ex\", "
            "\"bp\", \"dd\", \"cc\", \"sp\", \"filll\", \"fill\", \"fil\" or \"em\"");
}

}  // namespace
}  // namespace morvane::scan
