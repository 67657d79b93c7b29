#include "dispatch/command_facts.hpp"

#include <vector>

#include "dispatch/argument_counts.hpp"
#include "dispatch/keyword_chain.hpp"
#include "layout/boxes.hpp"
#include "model/command_names.hpp"
#include "model/name_index.hpp"
#include "render/command_names.hpp"
#include "render/vocabulary.hpp"

namespace morvane::dispatch {
namespace {

// Each fact is asked of the table that defines it, the first time the name
// is asked about, so the record answers exactly as the separate lookups would.
CommandFacts factsOf(TextView name) {
  CommandFacts facts;
  facts.keywordLevel = keywordLevelOf(name);
  if (const auto count = commandOptionCount(name)) facts.optionCount = static_cast<std::int8_t>(*count);
  if (const auto count = commandArgumentCount(name)) facts.argumentCount = static_cast<std::int8_t>(*count);
  facts.textSymbol = render::isTextSymbolName(name);
  facts.fontSwitch = render::isFontSwitchName(name);
  facts.rendererCommand = render::isRendererCommandName(BackslashedName(name).view());
  facts.boxCommand = layout::isBoxCommandName(name);
  return facts;
}

// Every name that some table lists; the texts live in the tables' static storage.
std::vector<TextView> listedNames() {
  std::vector<TextView> names;
  names.reserve(1024);
  for (const ChainLevel& level : keywordChain())
    for (TextView name : level.names) names.push_back(name);
  for (const ArgumentCount& entry : commandOptionCounts()) names.push_back(entry.name);
  for (const ArgumentCount& entry : commandArgumentCounts()) names.push_back(entry.name);
  for (const render::TextSymbol& entry : render::textSymbolPairs()) names.push_back(entry.name);
  for (TextView name : render::fontSwitchNames()) names.push_back(name);
  for (TextView name : layout::boxCommandNames) names.push_back(name);
  for (const auto run : {render::runOneCommands(), render::runTwoCommands()})
    for (const render::NamedCommand& command : run)
      if (!command.name.empty() && command.name[0] == U'\\') names.push_back(command.name.substr(1));
  return names;
}

// The facts of every listed name, found by the hash of the name with its
// backslash: the dispatch hashes a command's full name once for the macro
// table and for these facts.
const NameRecords<CommandFacts>& factsTable() {
  static const NameRecords<CommandFacts> table(listedNames(), &factsOf);
  return table;
}

constexpr CommandFacts kUnlisted{};

}  // namespace

CommandFacts commandFacts(TextView name) {
  const CommandFacts* facts = factsTable().find(name);
  return facts ? *facts : kUnlisted;
}

CommandFacts fullNameFacts(TextView fullName, std::uint64_t hash) {
  const CommandFacts* facts = factsTable().find(fullName, hash);
  return facts ? *facts : kUnlisted;
}

CommandFacts commandNameFacts(const CommandName& name) {
  if (name.dispatchFacts == nullptr) [[unlikely]] {
    const CommandFacts* facts = factsTable().find(name.text.view(), name.hash);
    name.dispatchFacts = facts ? facts : &kUnlisted;
  }
  return *name.dispatchFacts;
}

}  // namespace morvane::dispatch
