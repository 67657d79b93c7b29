// Every command name (without its backslash) that one of the dispatch's
// tables lists: the keyword levels, the option and argument counts, the text
// symbols, the font switches, the boxes and the renderer's named commands.
#pragma once

#include <string>
#include <vector>

#include "dispatch/argument_counts.hpp"
#include "dispatch/keyword_chain.hpp"
#include "layout/boxes.hpp"
#include "render/command_names.hpp"
#include "render/vocabulary.hpp"

namespace morvane::dispatch {

inline std::vector<std::u32string> listedCommandNames() {
  std::vector<std::u32string> names;
  for (const ChainLevel& level : keywordChain())
    for (TextView name : level.names) names.emplace_back(name);
  for (const ArgumentCount& row : commandOptionCounts()) names.emplace_back(row.name);
  for (const ArgumentCount& row : commandArgumentCounts()) names.emplace_back(row.name);
  for (const render::TextSymbol& row : render::textSymbolPairs()) names.emplace_back(row.name);
  for (TextView name : render::fontSwitchNames()) names.emplace_back(name);
  for (TextView name : layout::boxCommandNames) names.emplace_back(name);
  for (const auto run : {render::runOneCommands(), render::runTwoCommands()})
    for (const render::NamedCommand& command : run) names.emplace_back(command.name.substr(1));
  return names;
}

}  // namespace morvane::dispatch
