#include "dispatch/command_facts.hpp"

#include <vector>

#include "dispatch/argument_counts.hpp"
#include "dispatch/keyword_chain.hpp"
#include "layout/boxes.hpp"
#include "model/command_names.hpp"
#include "model/name_index.hpp"
#include "render/name_facts.hpp"

namespace morvane::dispatch {
namespace {

// The dispatch's own facts of a name: each is asked of the table that
// defines it, the first time the name is asked about, so the record answers
// exactly as the separate lookups would. The renderer's facts come from the
// renderer's own records (see withRendererFacts).
CommandFacts factsOf(TextView name) {
  CommandFacts facts;
  facts.keywordLevel = keywordLevelOf(name);
  if (const auto count = commandOptionCount(name)) facts.optionCount = static_cast<std::int8_t>(*count);
  if (const auto count = commandArgumentCount(name)) facts.argumentCount = static_cast<std::int8_t>(*count);
  facts.boxCommand = layout::isBoxCommandName(name);
  return facts;
}

// Every name that one of the dispatch's own tables lists; the texts live in
// the tables' static storage.
std::vector<TextView> listedNames() {
  std::vector<TextView> names;
  names.reserve(512);
  for (const ChainLevel& level : keywordChain())
    for (TextView name : level.names) names.push_back(name);
  for (const ArgumentCount& entry : commandOptionCounts()) names.push_back(entry.name);
  for (const ArgumentCount& entry : commandArgumentCounts()) names.push_back(entry.name);
  for (TextView name : layout::boxCommandNames) names.push_back(name);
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

/// The dispatch's own facts `own` with the renderer's facts of the same name,
/// `rendered`: whether it is a text symbol, a font switch or one of the
/// renderer's named commands. The renderer's tables are the ones that list
/// those names, and its records answer as they do.
CommandFacts withRendererFacts(const CommandFacts* own, const render::NameFacts& rendered) {
  CommandFacts facts = own ? *own : kUnlisted;
  facts.textSymbol = rendered.textSymbol;
  facts.fontSwitch = rendered.fontSwitch;
  facts.rendererCommand = rendered.runOne != nullptr || rendered.runTwo != nullptr;
  return facts;
}

}  // namespace

CommandFacts commandFacts(TextView name) { return withRendererFacts(factsTable().find(name), render::nameFacts(name)); }

CommandFacts fullNameFacts(TextView fullName, std::uint64_t hash) {
  // No table lists a name without its backslash.
  if (fullName.empty() || fullName[0] != U'\\') return kUnlisted;
  return withRendererFacts(factsTable().find(fullName, hash), render::fullNameFacts(fullName, hash));
}

namespace {

/// The dispatch's own facts of the name of a record, kept in the record once looked up.
[[gnu::always_inline]] inline const CommandFacts* ownFacts(const CommandName& name) {
  if (name.dispatchFacts == nullptr) [[unlikely]] {
    const CommandFacts* facts = factsTable().find(name.text.view(), name.hash);
    name.dispatchFacts = facts ? facts : &kUnlisted;
  }
  return name.dispatchFacts;
}

}  // namespace

CommandFacts commandNameFacts(const CommandName& name) {
  return withRendererFacts(ownFacts(name), render::nameFacts(name));
}

bool onlyPlainInFormulas(const CommandName& name) {
  // Not through commandNameFacts: the dispatch's one call of it stays inlined.
  const TextView full = name.text.view();
  return onlyPlainCommand(Mode::Math, withRendererFacts(ownFacts(name), render::nameFacts(name)),
                          TextView(full.data() + 1, full.size() - 1));
}

}  // namespace morvane::dispatch
