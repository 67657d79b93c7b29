#include "render/name_facts.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <span>

#include "model/name_index.hpp"
#include "render/command_names.hpp"
#include "render/command_tables.hpp"
#include "render/name_table.hpp"
#include "render/vocabulary.hpp"
#include "render/vocabulary_tables.hpp"

namespace morvane::render {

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

constexpr NameFacts kUnlisted{};

// The tables are bisected: each lists its names in ascending order, once.
static_assert(strictlyAscending(std::span<const NamedCommand>(tables::kRunOne)) &&
              strictlyAscending(std::span<const NamedCommand>(tables::kRunTwo)) &&
              strictlyAscending(std::span<const TextView>(tables::kMathSymbolIndex)) &&
              strictlyAscending(std::span<const TextView>(tables::kFontSwitchIndex)) &&
              strictlyAscending(std::span<const TextSymbol>(tables::kTextSymbols)));

/// The place of the entry named `name` in `table` (in ascending order of
/// names), or N when it lists no such name.
template <class Entry, std::size_t N>
constexpr std::size_t placeIn(const std::array<Entry, N>& table, TextView name) {
  std::size_t low = 0;
  std::size_t high = N;
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (nameOf(table[middle]) < name)
      low = middle + 1;
    else
      high = middle;
  }
  return low < N && nameOf(table[low]) == name ? low : N;
}
template <class Entry, std::size_t N>
constexpr bool listedIn(const std::array<Entry, N>& table, TextView name) {
  return placeIn(table, name) != N;
}
template <std::size_t N>
constexpr const NamedCommand* commandIn(const std::array<NamedCommand, N>& table, TextView name) {
  const std::size_t i = placeIn(table, name);
  return i == N ? nullptr : &table[i];
}

// The names of the font-switch and text-symbol tables, which leave the
// backslash out, each written after one, one name after another.
constexpr std::size_t kBackslashedLength = [] {
  std::size_t length = 0;
  for (TextView name : tables::kFontSwitchIndex) length += 1 + name.size();
  for (const TextSymbol& symbol : tables::kTextSymbols) length += 1 + symbol.name.size();
  return length;
}();
constexpr auto kBackslashedTexts = [] {
  std::array<char32_t, kBackslashedLength> texts{};
  std::size_t n = 0;
  const auto put = [&](TextView name) {
    texts[n++] = U'\\';
    for (const char32_t c : name) texts[n++] = c;
  };
  for (TextView name : tables::kFontSwitchIndex) put(name);
  for (const TextSymbol& symbol : tables::kTextSymbols) put(symbol.name);
  return texts;
}();

// Every name of the five tables with its backslash, in ascending order, a
// name that several list as often as they list it.
constexpr std::size_t kNameCount = tables::kRunOne.size() + tables::kRunTwo.size() + tables::kMathSymbolIndex.size() +
                                   tables::kFontSwitchIndex.size() + tables::kTextSymbols.size();
constexpr auto kAllNames = [] {
  std::array<TextView, kNameCount> names{};
  std::size_t n = 0;
  for (const NamedCommand& command : tables::kRunOne) names[n++] = command.name;
  for (const NamedCommand& command : tables::kRunTwo) names[n++] = command.name;
  for (TextView name : tables::kMathSymbolIndex) names[n++] = name;
  std::size_t at = 0;
  const auto backslashed = [&](TextView bare) {
    const TextView name(kBackslashedTexts.data() + at, 1 + bare.size());
    at += name.size();
    return name;
  };
  for (TextView name : tables::kFontSwitchIndex) names[n++] = backslashed(name);
  for (const TextSymbol& symbol : tables::kTextSymbols) names[n++] = backslashed(symbol.name);
  std::sort(names.begin(), names.end());
  return names;
}();
constexpr std::size_t kListedCount = [] {
  std::size_t count = 0;
  for (std::size_t i = 0; i < kAllNames.size(); ++i) count += i == 0 || kAllNames[i - 1] != kAllNames[i] ? 1 : 0;
  return count;
}();

// The listed names, each once, and the facts of each at the same place,
// worked out when the program is built as lookUpNameFacts works them out:
// each table asked on its own.
constexpr auto kListedNames = [] {
  std::array<TextView, kListedCount> names{};
  std::size_t n = 0;
  for (std::size_t i = 0; i < kAllNames.size(); ++i)
    if (i == 0 || kAllNames[i - 1] != kAllNames[i]) names[n++] = kAllNames[i];
  return names;
}();
constexpr auto kListedFacts = [] {
  std::array<NameFacts, kListedCount> listed{};
  for (std::size_t i = 0; i < kListedCount; ++i) {
    const TextView full = kListedNames[i];
    const TextView bare = full.substr(1);
    NameFacts& facts = listed[i];
    facts.runOne = commandIn(tables::kRunOne, full);
    facts.runTwo = commandIn(tables::kRunTwo, full);
    facts.fontSwitch = listedIn(tables::kFontSwitchIndex, bare);
    if (const std::size_t symbol = placeIn(tables::kTextSymbols, bare); symbol != tables::kTextSymbols.size()) {
      facts.textSymbol = true;
      facts.symbolText = tables::kTextSymbols[symbol].text;
    }
    facts.mathSymbol = listedIn(tables::kMathSymbolIndex, full);
  }
  return listed;
}();
constexpr auto kListedSlots = indexSlots(kListedNames);

// One lookup finds a listed name's facts; they are constant, shared by every
// thread, and a name that comes again finds the same record.
const NameFacts& listedFacts(TextView full, std::uint64_t hash) {
  static const auto index = indexByName(kListedNames, kListedSlots);
  const std::uint32_t i = index.findIndex(full, hash);
  return i == NameIndex<TextView>::kNone ? kUnlisted : kListedFacts[i];
}

}  // namespace

const NameFacts& nameFacts(TextView bare) {
  const BackslashedName full(bare);
  return listedFacts(full.view(), hashName(full.view()));
}

const NameFacts& fullNameFacts(TextView full, std::uint64_t hash) {
  assert(!full.empty() && full[0] == U'\\');
  return listedFacts(full, hash);
}

void keepNameFacts(const CommandName& name) {
  assert(!name.text.empty() && name.text[0] == U'\\');
  name.renderFacts = &listedFacts(name.text.view(), name.hash);
}

}  // namespace morvane::render
