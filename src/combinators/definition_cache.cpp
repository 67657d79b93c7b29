/*
 * Definitions are looked up with find and noted with record, while canonical swaps each table of a
 * state for the first version seen with equal content. Both sides keep their values in growing
 * vectors and link them by index into chains, which hash tables reach by key or by content hash.
 */
#include "combinators/definition_cache.hpp"

#include "combinators/hash_mix.hpp"
#include "model/compare.hpp"

namespace morvane {

// Links are indices, so they survive the vector's reallocation. With 5 values held, an empty chain
// gets first = last = 5; if the next value lands at 9, values[5].next becomes 9 and last 9.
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

std::uint64_t DefinitionCache::hashOf(const Key& k) {
  std::size_t h = std::hash<std::uint64_t>()(k.macros);
  mixHash(h, k.environments);
  mixHash(h, k.nameHash);
  return h;
}

// The pointer returned points into mades_, so it holds only until the next record, which may move
// the vector.
const TexState* DefinitionCache::find(const TexState& before, TextView name, std::uint64_t nameHash,
                                      const Tex& meaning) const {
  const Key key{before.macroState.version(), before.environmentState.version(), name, nameHash};
  // One key comparison settles the whole chain, since its values share the key; only their
  // meanings differ.
  const Chain* chain = made_.find(hashOf(key), [&](std::uint32_t first) { return mades_[first].key == key; });
  if (chain == nullptr) return nullptr;
  for (std::uint32_t i = chain->first; i != kEnd; i = mades_[i].next)
    if (sameMeaning(*mades_[i].meaning, meaning)) return &mades_[i].after;
  return nullptr;
}

PersistentMap DefinitionCache::canonicalTable(const PersistentMap& table) {
  // Tables are chained by hash alone, so unequal contents may meet here and sameContent must
  // decide.
  Chain& same = versions_.at(table.contentHash(), [](std::uint32_t) { return true; });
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
  // The new slot counts as free until append fills it, so nothing may touch made_ in between.
  append(made_.at(hashOf(key), [&](std::uint32_t first) { return mades_[first].key == key; }), mades_,
         Made{key, meaning, after, kEnd});
  ++recorded_;
}

}  // namespace morvane
