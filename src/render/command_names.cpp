/*
 * Answers lookups by command name from two static tables, through one index for each. The spans
 * expose the tables in their own order, while the find functions go through the indexes.
 */
#include "render/command_names.hpp"

#include "render/command_tables.hpp"
#include "render/name_table.hpp"

namespace morvane::render {

using namespace tables;

std::span<const NamedCommand> runOneCommands() { return kRunOne; }
std::span<const NamedCommand> runTwoCommands() { return kRunTwo; }

const NameIndex<NamedCommand>& runOneIndex() {
  static constexpr auto kSlots = indexSlots(kRunOne);
  // Built once, on the first call, from slots computed at compile time; later calls return the
  // same object.
  static const auto index = indexByName(kRunOne, kSlots);
  return index;
}
const NameIndex<NamedCommand>& runTwoIndex() {
  static constexpr auto kSlots = indexSlots(kRunTwo);
  static const auto index = indexByName(kRunTwo, kSlots);
  return index;
}

const NamedCommand* findRunOneCommand(TextView name) { return runOneIndex().find(name); }
const NamedCommand* findRunTwoCommand(TextView name) { return runTwoIndex().find(name); }

bool isRendererCommandName(TextView name) {
  return findRunOneCommand(name) != nullptr || findRunTwoCommand(name) != nullptr;
}

}  // namespace morvane::render
