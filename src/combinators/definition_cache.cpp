#include "combinators/definition_cache.hpp"

#include <functional>

#include "combinators/hash_mix.hpp"
#include "model/compare.hpp"

namespace morvane {

std::size_t DefinitionCache::KeyHash::operator()(const Key& k) const {
  std::size_t h = std::hash<std::uint64_t>()(k.macros);
  mixHash(h, k.environments);
  mixHash(h, std::hash<TextView>()(k.name));
  return h;
}

const TexState* DefinitionCache::find(const TexState& before, TextView name, const Tex& meaning) const {
  auto it = made_.find(Key{before.macroState.version(), before.environmentState.version(), name});
  if (it == made_.end()) return nullptr;
  for (const Made& m : it->second)
    if (sameMeaning(*m.meaning, meaning)) return &m.after;
  return nullptr;
}

PersistentMap DefinitionCache::canonicalTable(const PersistentMap& table) {
  std::vector<PersistentMap>& same = versions_[table.contentHash()];
  for (const PersistentMap& v : same)
    if (v.sameContent(table)) return v;
  same.push_back(table);
  return table;
}

TexState DefinitionCache::canonical(const TexState& state) {
  return TexState{canonicalTable(state.macroState), canonicalTable(state.environmentState)};
}

void DefinitionCache::record(const TexState& before, TextView name, const Tex* meaning, const TexState& after) {
  made_[Key{before.macroState.version(), before.environmentState.version(), name}].push_back(Made{meaning, after});
  ++recorded_;
}

}  // namespace morvane
