#include "dispatch/command_facts.hpp"

#include <string>
#include <unordered_map>
#include <vector>

#include "dispatch/argument_counts.hpp"
#include "dispatch/keyword_chain.hpp"
#include "model/name_index.hpp"
#include "render/command_names.hpp"
#include "render/vocabulary.hpp"

namespace morvane::dispatch {
namespace {

struct NamedFacts {
  TextView name;
  CommandFacts facts;
};

// Each fact is asked of the table that defines it, once per name at start-up,
// so the record answers exactly as the separate lookups would.
CommandFacts factsOf(TextView name) {
  CommandFacts facts;
  facts.keywordLevel = static_cast<std::int8_t>(keywordLevelOf(name));
  if (const auto count = commandOptionCount(name)) facts.optionCount = static_cast<std::int8_t>(*count);
  if (const auto count = commandArgumentCount(name)) facts.argumentCount = static_cast<std::int8_t>(*count);
  facts.textSymbol = render::isTextSymbolName(name);
  facts.fontSwitch = render::isFontSwitchName(name);
  const std::u32string full = U'\\' + std::u32string(name);
  facts.rendererCommand = render::isRendererCommandName(full);
  return facts;
}

class FactsTable {
 public:
  FactsTable() : entries_(collect()), index_(entries_, [](const NamedFacts& e) { return e.name; }) {}
  const CommandFacts* find(TextView name) const {
    const NamedFacts* entry = index_.find(name);
    return entry ? &entry->facts : nullptr;
  }

 private:
  // Every name that some table lists; the texts live in the tables' static storage.
  static std::vector<NamedFacts> collect() {
    std::vector<TextView> names;
    for (const ChainLevel& level : keywordChain())
      for (TextView name : level.names) names.push_back(name);
    for (const ArgumentCount& entry : commandOptionCounts()) names.push_back(entry.name);
    for (const ArgumentCount& entry : commandArgumentCounts()) names.push_back(entry.name);
    for (const render::TextSymbol& entry : render::textSymbolPairs()) names.push_back(entry.name);
    for (TextView name : render::fontSwitchNames()) names.push_back(name);
    for (const auto run : {render::runOneCommands(), render::runTwoCommands()})
      for (const render::NamedCommand& command : run)
        if (!command.name.empty() && command.name[0] == U'\\') names.push_back(command.name.substr(1));

    std::vector<NamedFacts> entries;
    std::unordered_map<std::u32string_view, bool> seen;
    for (TextView name : names)
      if (seen.emplace(name, true).second) entries.push_back({name, factsOf(name)});
    return entries;
  }

  std::vector<NamedFacts> entries_;
  NameIndex<NamedFacts> index_;
};

}  // namespace

const CommandFacts& commandFacts(TextView name) {
  static const FactsTable table;
  static constexpr CommandFacts kUnlisted{};
  const CommandFacts* facts = table.find(name);
  return facts ? *facts : kUnlisted;
}

}  // namespace morvane::dispatch
