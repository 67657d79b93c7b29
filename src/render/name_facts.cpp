#include "render/name_facts.hpp"

#include <cassert>
#include <string>
#include <vector>

#include "model/name_index.hpp"
#include "render/vocabulary.hpp"

namespace morvane::render {
namespace {

// Every name that some table lists, without its backslash; the texts live
// in the tables' static storage. A table name written without a backslash
// can never name a command with one, so it has no record.
std::vector<TextView> listedNames() {
  std::vector<TextView> names;
  names.reserve(runOneCommands().size() + runTwoCommands().size() + mathSymbolCommands().size() +
                fontSwitchNames().size() + textSymbolPairs().size());
  const auto addFull = [&](TextView full) {
    if (!full.empty() && full[0] == U'\\') names.push_back(full.substr(1));
  };
  for (const auto run : {runOneCommands(), runTwoCommands()})
    for (const NamedCommand& command : run) addFull(command.name);
  for (TextView name : mathSymbolCommands()) addFull(name);
  for (TextView name : fontSwitchNames()) names.push_back(name);
  for (const TextSymbol& pair : textSymbolPairs()) names.push_back(pair.name);
  return names;
}

}  // namespace

NameFacts lookUpNameFacts(TextView name) {
  NameFacts facts;
  facts.runOne = findRunOneCommand(name);
  facts.runTwo = findRunTwoCommand(name);
  const TextView bare = name.empty() ? name : name.substr(1);
  facts.fontSwitch = isFontSwitchName(bare);
  if (const auto text = textSymbolText(bare)) {
    facts.textSymbol = true;
    facts.symbolText = *text;
  }
  facts.mathSymbol = isMathSymbolCommand(name);
  return facts;
}

namespace {

// Built the first time a name is asked for, apart from the lookups.
[[gnu::noinline]] const NameRecords<NameFacts>& records() {
  static const NameRecords<NameFacts> table(
      listedNames(), [](TextView listed) { return lookUpNameFacts(BackslashedName(listed).view()); });
  return table;
}

constexpr NameFacts kUnlisted{};

}  // namespace

const NameFacts& nameFacts(TextView bare) {
  static const NameRecords<NameFacts>& table = records();
  const NameFacts* facts = table.find(bare);
  return facts ? *facts : kUnlisted;
}

void keepNameFacts(const CommandName& name) {
  static const NameRecords<NameFacts>& table = records();
  assert(!name.text.empty() && name.text[0] == U'\\');
  const NameFacts* facts = table.find(name.text.view(), name.hash);
  name.renderFacts = facts ? facts : &kUnlisted;
}

}  // namespace morvane::render
