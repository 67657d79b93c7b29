/*
 * Pins down two tables that give, for a command name, its number of options and its number of
 * arguments. Row totals guard against lost or added rows, a cross-check ties the two tables
 * together, and sample lookups show how names are matched.
 */
#include "dispatch/argument_counts.hpp"

#include <gtest/gtest.h>

#include <map>

#include "harness.hpp"

namespace morvane::dispatch {
namespace {

// A histogram of the tables' counts: the map starts a missing key at zero, so the first row with a
// count makes it 1.
std::map<int, int> countsByValue(std::span<const ArgumentCount> table) {
  std::map<int, int> counts;
  for (const ArgumentCount& row : table) ++counts[row.count];
  return counts;
}

TEST(ArgumentCounts, TablesHaveTheirRows) {
  EXPECT_EQ(commandOptionCounts().size(), 82u);
  EXPECT_EQ(countsByValue(commandOptionCounts()), (std::map<int, int>{{0, 66}, {1, 16}}));
  EXPECT_EQ(commandArgumentCounts().size(), 95u);
  EXPECT_EQ(countsByValue(commandArgumentCounts()), (std::map<int, int>{{0, 46}, {1, 45}, {2, 4}}));
}

TEST(ArgumentCounts, EveryOptionNameHasAnArgumentCount) {
  for (const ArgumentCount& row : commandOptionCounts())
    EXPECT_TRUE(commandArgumentCount(row.name)) << latin1(row.name);
  int onlyArguments = 0;
  for (const ArgumentCount& row : commandArgumentCounts())
    if (!commandOptionCount(row.name)) ++onlyArguments;
  // Names with an argument count but no option count, such as textbf. The number agrees with the
  // sizes above: 95 - 82 = 13, as long as no name is repeated.
  EXPECT_EQ(onlyArguments, 13);
}

struct CountCase {
  const char* name;
  std::u32string command;
  // An empty optional means that the table has no row for the name, which is different from a row
  // with count 0.
  std::optional<int> options, arguments;
};
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }
class Lookup : public testing::TestWithParam<CountCase> {};

TEST_P(Lookup, FindsTheWholeName) {
  EXPECT_EQ(commandOptionCount(GetParam().command), GetParam().options);
  EXPECT_EQ(commandArgumentCount(GetParam().command), GetParam().arguments);
}

// Names are given without a backslash and must match entirely: "Section" and "text" find nothing
// although "section" and "textbf" have rows. The starred name is looked up with its star.
INSTANTIATE_TEST_SUITE_P(
    Rows, Lookup,
    testing::Values(CountCase{"section", U"section", 1, 1}, CountCase{"starred_section", U"section*", 1, 1},
                    CountCase{"lstinline", U"lstinline", 1, 0}, CountCase{"crefrange", U"crefrange", 0, 2},
                    CountCase{"cpagerefrange", U"cpagerefrange", 0, 1}, CountCase{"textbf", U"textbf", std::nullopt, 1},
                    CountCase{"columnwidth", U"columnwidth", std::nullopt, 0}, CountCase{"control_symbol", U"~", 0, 0},
                    CountCase{"else", U"else", std::nullopt, 0}, CountCase{"or", U"or", std::nullopt, 0},
                    CountCase{"case_counts", U"Section", std::nullopt, std::nullopt},
                    CountCase{"unknown", U"footnote", std::nullopt, std::nullopt},
                    CountCase{"prefix", U"text", std::nullopt, std::nullopt}),
    morvane::test::caseName);

}  // namespace
}  // namespace morvane::dispatch
