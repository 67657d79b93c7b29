/*
 * Cross-checks the facts record of a command name against the separate tables it draws on. The
 * first test compares the record with each table's own lookup; the second compares the keyword,
 * count and box lookups with plain walks over their rows. The parameterized test then pins the
 * facts of a few names as literals, so it still fails if record and tables go wrong together. A
 * missing count is an empty optional in the lookups but kNoCount in the record, so one is
 * converted before the two are compared.
 */
#include "dispatch/command_facts.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "dispatch/argument_counts.hpp"
#include "dispatch/keyword_chain.hpp"
#include "harness.hpp"
#include "layout/boxes.hpp"
#include "listed_names.hpp"
#include "print_level.hpp"
#include "render/command_names.hpp"
#include "render/vocabulary.hpp"

namespace morvane::dispatch {
namespace {

// The record must answer as each table does on its own, for every name any
// table lists and for names none lists.
TEST(CommandFacts, AgreeWithEachTable) {
  std::vector<std::u32string> names = {U"", U"footnote", U"Section", U"text", U"newcommand*", U"zz"};
  for (std::u32string& name : listedCommandNames()) names.push_back(std::move(name));

  for (const std::u32string& name : names) {
    const CommandFacts& facts = commandFacts(name);
    // Keeps a listed count of 0 apart from no row at all: an optional holding 0 stays 0, an empty
    // one becomes kNoCount.
    const auto expectedCount = [](std::optional<int> count) { return count ? *count : int{CommandFacts::kNoCount}; };
    SCOPED_TRACE(latin1(name));
    EXPECT_EQ(facts.keywordLevel, keywordLevelOf(name));
    EXPECT_EQ(int{facts.optionCount}, expectedCount(commandOptionCount(name)));
    EXPECT_EQ(int{facts.argumentCount}, expectedCount(commandArgumentCount(name)));
    EXPECT_EQ(facts.textSymbol, render::isTextSymbolName(name));
    EXPECT_EQ(facts.fontSwitch, render::isFontSwitchName(name));
    // The renderer's lookup wants the name with its backslash, unlike the others, so section is
    // asked for as \section.
    EXPECT_EQ(facts.rendererCommand, render::isRendererCommandName(U"\\" + name));
    EXPECT_EQ(facts.boxCommand, layout::isBoxCommandName(name));
  }
}

// The tables' indexes find what a walk over their rows finds, for every
// listed name and for names one character longer or shorter than one.
TEST(CommandFacts, TableIndexesFindWhatTheirRowsHold) {
  // The first row that lists the name decides, so a name in two rows must get the earlier row's
  // level from the index too.
  const auto level = [](TextView name) {
    for (const ChainLevel& row : keywordChain())
      for (TextView listed : row.names)
        if (listed == name) return row.level;
    return Level::None;
  };
  const auto count = [](std::span<const ArgumentCount> rows, TextView name) -> std::optional<int> {
    for (const ArgumentCount& row : rows)
      if (row.name == name) return row.count;
    return std::nullopt;
  };
  const auto box = [](TextView name) {
    for (TextView listed : layout::boxCommandNames)
      if (listed == name) return true;
    return false;
  };
  std::vector<std::u32string> names = {U""};
  for (const std::u32string& name : listedCommandNames()) {
    names.push_back(name);
    // Near misses such as sectionx and sectio for section would expose an index that settles for a
    // prefix or a hash without comparing the whole name.
    names.push_back(name + U"x");
    if (!name.empty()) names.push_back(name.substr(0, name.size() - 1));
  }
  for (const std::u32string& name : names) {
    SCOPED_TRACE(latin1(name));
    EXPECT_EQ(keywordLevelOf(name), level(name));
    EXPECT_EQ(commandOptionCount(name), count(commandOptionCounts(), name));
    EXPECT_EQ(commandArgumentCount(name), count(commandArgumentCounts(), name));
    EXPECT_EQ(layout::isBoxCommandName(name), box(name));
  }
}

struct FactsCase {
  const char* name;
  std::u32string command;
  Level keywordLevel;
  // kNo where the name has no row, 0 where its row says it takes none.
  int options, arguments;
  bool textSymbol, fontSwitch, rendererCommand;
};
void PrintTo(const FactsCase& c, std::ostream* os) { *os << c.name; }
class Facts : public testing::TestWithParam<FactsCase> {};

// The box fact has no column here; AgreeWithEachTable compares it.
TEST_P(Facts, OfOneName) {
  const FactsCase& c = GetParam();
  const CommandFacts& facts = commandFacts(c.command);
  EXPECT_EQ(facts.keywordLevel, c.keywordLevel);
  EXPECT_EQ(int{facts.optionCount}, c.options);
  EXPECT_EQ(int{facts.argumentCount}, c.arguments);
  EXPECT_EQ(facts.textSymbol, c.textSymbol);
  EXPECT_EQ(facts.fontSwitch, c.fontSwitch);
  EXPECT_EQ(facts.rendererCommand, c.rendererCommand);
}

constexpr int kNo = CommandFacts::kNoCount;
INSTANTIATE_TEST_SUITE_P(
    Names, Facts,
    testing::Values(FactsCase{"keyword", U"newcommand", Level::Newcommand, kNo, kNo, false, false, false},
                    FactsCase{"line_break", U"\\", Level::LineBreak, kNo, kNo, false, false, true},
                    FactsCase{"counted_heading", U"section", Level::None, 1, 1, false, false, true},
                    FactsCase{"two_arguments", U"crefrange", Level::None, 0, 2, false, false, true},
                    FactsCase{"text_symbol", U"textless", Level::None, kNo, kNo, true, false, false},
                    FactsCase{"font_switch", U"bfseries", Level::None, 0, 0, false, true, false},
                    FactsCase{"unlisted", U"footnote", Level::None, kNo, kNo, false, false, false},
                    FactsCase{"case_counts", U"Section", Level::None, kNo, kNo, false, false, false}),
    morvane::test::caseName);

}  // namespace
}  // namespace morvane::dispatch
