#include "dispatch/command_facts.hpp"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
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

// Each fact is asked of the table that defines it, once per name at start-up,
// so the record answers exactly as the separate lookups would.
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

/// The facts of every listed name, found by the hash of the name with its
/// backslash: the dispatch hashes a command's full name once for the macro
/// table and for these facts. A record is worked out the first time it is
/// asked for: a run asks for few of the listed names. Records are packed in
/// one word each, so that runs on other threads can share the table: a word
/// is written whole, and every writer writes the same value.
// unpack copies the word's bytes into the fields.
static_assert(sizeof(CommandFacts) == 7 && std::is_trivially_copyable_v<CommandFacts>);
static_assert(offsetof(CommandFacts, keywordLevel) == 0 && offsetof(CommandFacts, optionCount) == 1 &&
              offsetof(CommandFacts, argumentCount) == 2 && offsetof(CommandFacts, textSymbol) == 3 &&
              offsetof(CommandFacts, fontSwitch) == 4 && offsetof(CommandFacts, rendererCommand) == 5 &&
              offsetof(CommandFacts, boxCommand) == 6);

class FactsTable {
 public:
  FactsTable()
      : names_(listedNames()),
        index_(std::span<const TextView>(names_), [](TextView name) { return name; },
               [](TextView name) { return hashName(BackslashedName(name).view()); }) {
    packed_ = std::make_unique<std::atomic<std::uint64_t>[]>(names_.size());
  }

  CommandFacts find(TextView fullName, std::uint64_t hash) const {
    const std::uint32_t i = placeOf(fullName, hash);
    return i == NameIndex<TextView>::kNone ? CommandFacts{} : unpack(packedAt(i));
  }

  /// find, packed in one word that is never 0.
  std::uint64_t findPacked(TextView fullName, std::uint64_t hash) const {
    const std::uint32_t i = placeOf(fullName, hash);
    return i == NameIndex<TextView>::kNone ? pack(CommandFacts{}) : packedAt(i);
  }

  static CommandFacts unpack(std::uint64_t word) {
    if constexpr (std::endian::native == std::endian::little) {
      // The fields lie in the order of the word's bytes, lowest first: one copy.
      CommandFacts facts;
      std::memcpy(static_cast<void*>(&facts), &word, sizeof facts);
      return facts;
    }
    const auto byte = [word](int place) { return static_cast<std::uint8_t>(word >> (8 * place)); };
    CommandFacts facts;
    facts.keywordLevel = static_cast<Level>(byte(0));
    facts.optionCount = static_cast<std::int8_t>(byte(1));
    facts.argumentCount = static_cast<std::int8_t>(byte(2));
    facts.textSymbol = byte(3) != 0;
    facts.fontSwitch = byte(4) != 0;
    facts.rendererCommand = byte(5) != 0;
    facts.boxCommand = byte(6) != 0;
    return facts;
  }

 private:
  static constexpr std::uint64_t kKnown = std::uint64_t{1} << 63;

  static std::uint64_t pack(const CommandFacts& facts) {
    const auto byte = [](auto value, int place) {
      return std::uint64_t{static_cast<std::uint8_t>(value)} << (8 * place);
    };
    return kKnown | byte(facts.keywordLevel, 0) | byte(facts.optionCount, 1) | byte(facts.argumentCount, 2) |
           byte(facts.textSymbol, 3) | byte(facts.fontSwitch, 4) | byte(facts.rendererCommand, 5) |
           byte(facts.boxCommand, 6);
  }
  /// The place of the name in `names_`, or kNone.
  std::uint32_t placeOf(TextView fullName, std::uint64_t hash) const {
    // The index holds the names without their backslash, each under the hash
    // of the name with it.
    if (fullName.empty() || fullName[0] != U'\\') return NameIndex<TextView>::kNone;
    return index_.findIndex(fullName.substr(1), hash);
  }
  /// The packed facts of the name at place `i`, worked out the first time.
  std::uint64_t packedAt(std::uint32_t i) const {
    std::uint64_t word = packed_[i].load(std::memory_order_relaxed);
    if ((word & kKnown) == 0) {
      word = pack(factsOf(names_[i]));
      packed_[i].store(word, std::memory_order_relaxed);
    }
    return word;
  }

  std::vector<TextView> names_;  // every listed name (without its backslash), in the order of the lists
  NameIndex<TextView> index_;    // a name that comes again is found at its first place
  std::unique_ptr<std::atomic<std::uint64_t>[]> packed_;  // by place; 0 until worked out
};

const FactsTable& factsTable() {
  static const FactsTable table;
  return table;
}

}  // namespace

CommandFacts commandFacts(TextView name) {
  const BackslashedName full(name);
  return fullNameFacts(full.view(), hashName(full.view()));
}

CommandFacts fullNameFacts(TextView fullName, std::uint64_t hash) { return factsTable().find(fullName, hash); }

CommandFacts commandNameFacts(const CommandName& name) {
  if (name.dispatchFacts == 0) name.dispatchFacts = factsTable().findPacked(name.text.view(), name.hash);
  return FactsTable::unpack(name.dispatchFacts);
}

}  // namespace morvane::dispatch
