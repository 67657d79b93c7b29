#include "dispatch/command_facts.hpp"

#include <array>
#include <vector>

#include "dispatch/argument_counts.hpp"
#include "dispatch/keyword_chain.hpp"
#include "layout/boxes.hpp"
#include "model/command_names.hpp"
#include "model/name_index.hpp"
#include "render/name_facts.hpp"

namespace morvane::dispatch {
namespace {

/// `facts` with the levels that can take a name that has them.
CommandFacts withCandidates(CommandFacts facts) {
  facts.inText = candidateLevels(facts, Mode::Tex);
  facts.inFormula = candidateLevels(facts, Mode::Math);
  return facts;
}

/// The dispatch's own facts `facts` with the renderer's facts of the same
/// name, `rendered`: whether it is a text symbol, a font switch or one of the
/// renderer's named commands. The renderer's tables are the ones that list
/// those names, and its records answer as they do.
CommandFacts withRendererFacts(CommandFacts facts, const render::NameFacts& rendered) {
  facts.textSymbol = rendered.textSymbol;
  facts.fontSwitch = rendered.fontSwitch;
  facts.rendererCommand = rendered.runOne != nullptr || rendered.runTwo != nullptr;
  return withCandidates(facts);
}

// The facts of a name that one of the dispatch's own tables lists: each is
// asked of the table that defines it, the first time the name is asked
// about, so the record answers exactly as the separate lookups would.
CommandFacts factsOf(TextView name) {
  CommandFacts facts;
  facts.keywordLevel = keywordLevelOf(name);
  if (const auto count = commandOptionCount(name)) facts.optionCount = static_cast<std::int8_t>(*count);
  if (const auto count = commandArgumentCount(name)) facts.argumentCount = static_cast<std::int8_t>(*count);
  facts.boxCommand = layout::isBoxCommandName(name);
  return withRendererFacts(facts, render::nameFacts(name));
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

/// The facts of the names that none of the dispatch's own tables lists and
/// whose renderer's facts are of kind `Kind` (its bits: text symbol, font
/// switch, renderer command), worked out the first time a name of the kind
/// is asked about.
template <std::size_t Kind>
const CommandFacts& unlistedOfKind() {
  static const CommandFacts facts = [] {
    CommandFacts made;
    made.textSymbol = (Kind & 1) != 0;
    made.fontSwitch = (Kind & 2) != 0;
    made.rendererCommand = (Kind & 4) != 0;
    return withCandidates(made);
  }();
  return facts;
}

/// The facts of a name that none of the dispatch's own tables lists: they
/// hang on the renderer's three facts alone, so one record of each of the
/// eight kinds serves every such name.
const CommandFacts& unlistedFacts(const render::NameFacts& rendered) {
  using Kind = const CommandFacts& (*)();
  static constexpr std::array<Kind, 8> kinds = {&unlistedOfKind<0>, &unlistedOfKind<1>, &unlistedOfKind<2>,
                                                &unlistedOfKind<3>, &unlistedOfKind<4>, &unlistedOfKind<5>,
                                                &unlistedOfKind<6>, &unlistedOfKind<7>};
  const bool rendererCommand = rendered.runOne != nullptr || rendered.runTwo != nullptr;
  return kinds[std::size_t{rendered.textSymbol} | std::size_t{rendered.fontSwitch} << 1 |
               std::size_t{rendererCommand} << 2]();
}

}  // namespace

const CommandFacts& commandFacts(TextView name) {
  const CommandFacts* listed = factsTable().find(name);
  return listed ? *listed : unlistedFacts(render::nameFacts(name));
}

const CommandFacts& fullNameFacts(TextView fullName, std::uint64_t hash) {
  // No table lists a name without its backslash.
  if (fullName.empty() || fullName[0] != U'\\') return unlistedFacts(render::NameFacts{});
  const CommandFacts* listed = factsTable().find(fullName, hash);
  return listed ? *listed : unlistedFacts(render::fullNameFacts(fullName, hash));
}

namespace {

/// The facts of the name of a record, kept in the record once worked out.
[[gnu::always_inline]] inline const CommandFacts& recordFacts(const CommandName& name) {
  if (name.dispatchFacts == nullptr) [[unlikely]] {
    const CommandFacts* listed = factsTable().find(name.text.view(), name.hash);
    name.dispatchFacts = listed ? listed : &unlistedFacts(render::nameFacts(name));
  }
  return *name.dispatchFacts;
}

}  // namespace

const CommandFacts& commandNameFacts(const CommandName& name) { return recordFacts(name); }

bool givenAsReadInFormulas(const CommandName& name) {
  // Not through commandNameFacts: the dispatch's one call of it stays inlined.
  const TextView full = name.text.view();
  return readAsPlainInFormulas(recordFacts(name), TextView(full.data() + 1, full.size() - 1));
}

}  // namespace morvane::dispatch
