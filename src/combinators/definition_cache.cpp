#include "combinators/definition_cache.hpp"

#include "combinators/hash_mix.hpp"
#include "model/compare.hpp"

namespace morvane {

template <class T>
void DefinitionCache::append(Chain& chain, std::vector<T>& values, const T& value) {
  const auto index = static_cast<std::uint32_t>(values.size());
  values.push_back(value);
  if (chain.first == kEnd)
    chain.first = index;
  else
    values[chain.last].next = index;
  chain.last = index;
}

std::size_t DefinitionCache::KeyHash::operator()(const Key& k) const {
  std::size_t h = std::hash<std::uint64_t>()(k.macros);
  mixHash(h, k.environments);
  mixHash(h, k.nameHash);
  return h;
}

const TexState* DefinitionCache::find(const TexState& before, TextView name, std::uint64_t nameHash,
                                      const Tex& meaning) const {
  auto it = made_.find(Key{before.macroState.version(), before.environmentState.version(), name, nameHash});
  if (it == made_.end()) return nullptr;
  for (std::uint32_t i = it->second.first; i != kEnd; i = mades_[i].next)
    if (sameMeaning(*mades_[i].meaning, meaning)) return &mades_[i].after;
  return nullptr;
}

PersistentMap DefinitionCache::canonicalTable(const PersistentMap& table) {
  auto it = versions_.try_emplace(table.contentHash(), Chain{kEnd, kEnd}).first;
  Chain& same = it->second;
  for (std::uint32_t i = same.first; i != kEnd; i = tables_[i].next)
    if (tables_[i].table.sameContent(table)) return tables_[i].table;
  append(same, tables_, Version{table, kEnd});
  return table;
}

PersistentMap DefinitionCache::canonicalTable(const PersistentMap& table, LastCanonical& last) {
  // A version's canonical table stays the same: later versions of its
  // content only come after it in its chain.
  if (last.known && last.given == table.version()) return last.made;
  last = LastCanonical{table.version(), canonicalTable(table), true};
  return last.made;
}

TexState DefinitionCache::canonical(const TexState& state) {
  return TexState{canonicalTable(state.macroState, lastMacros_),
                  canonicalTable(state.environmentState, lastEnvironments_)};
}

void DefinitionCache::record(const TexState& before, TextView name, std::uint64_t nameHash, const Tex* meaning,
                             const TexState& after) {
  const Key key{before.macroState.version(), before.environmentState.version(), name, nameHash};
  auto it = made_.try_emplace(key, Chain{kEnd, kEnd}).first;
  append(it->second, mades_, Made{meaning, after, kEnd});
  ++recorded_;
}

}  // namespace morvane
