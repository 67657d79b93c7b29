#include "render/name_facts.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.hpp"
#include "model/command_names.hpp"
#include "model/name_index.hpp"
#include "render/vocabulary.hpp"

namespace morvane::render {
namespace {

void expectSameFacts(const NameFacts& facts, const NameFacts& expected) {
  EXPECT_EQ(facts.runOne, expected.runOne);
  EXPECT_EQ(facts.runTwo, expected.runTwo);
  EXPECT_EQ(facts.fontSwitch, expected.fontSwitch);
  EXPECT_EQ(facts.textSymbol, expected.textSymbol);
  EXPECT_EQ(facts.symbolText, expected.symbolText);
  EXPECT_EQ(facts.mathSymbol, expected.mathSymbol);
}

// The record of a name must answer as each table does on its own, for every
// name any table lists and for names none lists.
TEST(NameFacts, AgreeWithEachTable) {
  std::vector<std::u32string> bare = {U"", U"footnote", U"Section", U"x", U"text"};
  for (const auto run : {runOneCommands(), runTwoCommands()})
    for (const NamedCommand& command : run) bare.emplace_back(command.name.substr(1));
  for (TextView name : mathSymbolCommands()) bare.emplace_back(name.substr(1));
  for (TextView name : fontSwitchNames()) bare.emplace_back(name);
  for (const TextSymbol& pair : textSymbolPairs()) bare.emplace_back(pair.name);
  for (const std::u32string& name : bare) {
    SCOPED_TRACE(latin1(name));
    expectSameFacts(nameFacts(name), lookUpNameFacts(U"\\" + name));
  }
}

TEST(NameFacts, OfSomeNames) {
  const NameFacts& heading = nameFacts(U"section");
  ASSERT_NE(heading.runTwo, nullptr);
  EXPECT_EQ(heading.runTwo->name, U"\\section");
  EXPECT_EQ(heading.runOne, nullptr);

  const NameFacts& symbol = nameFacts(U"textless");
  EXPECT_TRUE(symbol.textSymbol);
  EXPECT_EQ(symbol.symbolText, U"<");

  EXPECT_TRUE(nameFacts(U"bfseries").fontSwitch);
  expectSameFacts(nameFacts(U"footnote"), NameFacts{});
  expectSameFacts(nameFacts(U"Section"), NameFacts{});
}

// A name's record keeps the facts the first time they are asked: asked again,
// in any order among other names, each record answers for its own name.
TEST(NameFacts, KeptInTheNameRecord) {
  const std::vector<std::u32string> names = {U"\\section",  U"\\textless",   U"\\bfseries", U"\\alpha",
                                             U"\\footnote", U"\\LETsection", U"\\sectionx"};
  CommandNames records;
  for (int round = 0; round < 2; ++round)
    for (const std::u32string& full : names) {
      SCOPED_TRACE(latin1(full));
      const CommandName* record = records.find(full, hashName(full));
      ASSERT_NE(record, nullptr);
      expectSameFacts(nameFacts(*record), lookUpNameFacts(full));
      EXPECT_EQ(&nameFacts(*record), &nameFacts(TextView(full).substr(1)));
    }
}

// Names near the listed ones (one character more, one less, another first
// letter) have the facts each table gives them, found through a command's
// record (with the hash it carries) as through the bare name, and both ways
// lead to one record.
TEST(NameFacts, NamesNearTheListedOnes) {
  std::vector<std::u32string> near;
  const auto addNear = [&](TextView bare) {
    std::u32string name(bare);
    near.push_back(name + U"x");
    if (!name.empty()) near.push_back(name.substr(0, name.size() - 1));
    if (!name.empty() && name[0] != U'Q') near.push_back(U"Q" + name.substr(1));
  };
  for (const auto run : {runOneCommands(), runTwoCommands()})
    for (const NamedCommand& command : run) addNear(command.name.substr(1));
  for (TextView name : mathSymbolCommands()) addNear(name.substr(1));
  for (TextView name : fontSwitchNames()) addNear(name);
  for (const TextSymbol& pair : textSymbolPairs()) addNear(pair.name);
  CommandNames records;
  for (const std::u32string& bare : near) {
    const std::u32string full = U"\\" + bare;
    SCOPED_TRACE(latin1(full));
    const CommandName* record = records.find(full, hashName(full));
    ASSERT_NE(record, nullptr);
    expectSameFacts(nameFacts(*record), lookUpNameFacts(full));
    EXPECT_EQ(&nameFacts(*record), &nameFacts(bare));
  }
}

// Without a backslash the first character is dropped for the tables of bare
// names only, as the renderer has always read such names.
TEST(NameFacts, NamesWithoutABackslashAskEachTable) {
  const NameFacts facts = lookUpNameFacts(U"xbfseries");
  EXPECT_TRUE(facts.fontSwitch);
  EXPECT_EQ(facts.runOne, nullptr);
  EXPECT_EQ(facts.runTwo, nullptr);
  expectSameFacts(lookUpNameFacts(U"section"), NameFacts{});
}

}  // namespace
}  // namespace morvane::render
