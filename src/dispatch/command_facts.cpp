#include "dispatch/command_facts.hpp"

#include <string>
#include <vector>

#include "dispatch/argument_counts.hpp"
#include "dispatch/keyword_chain.hpp"
#include "layout/boxes.hpp"
#include "model/name_index.hpp"
#include "render/command_names.hpp"
#include "render/vocabulary.hpp"

namespace morvane::dispatch {
namespace {

// Each fact is asked of the table that defines it, once per name at start-up,
// so the record answers exactly as the separate lookups would.
CommandFacts factsOf(TextView name) {
  CommandFacts facts;
  facts.keywordLevel = static_cast<std::int8_t>(keywordLevelOf(name));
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

}  // namespace

const CommandFacts& commandFacts(TextView name) {
  static const NameRecords<CommandFacts> table(listedNames(), factsOf);
  static constexpr CommandFacts kUnlisted{};
  const CommandFacts* facts = table.find(name);
  return facts ? *facts : kUnlisted;
}

}  // namespace morvane::dispatch
