// The definition cache: the states that definitions made, and one version of
// the tables for each content.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <unordered_map>
#include <vector>

#include "model/persistent_map.hpp"
#include "model/tex.hpp"
#include "model/tex_state.hpp"
#include "model/text.hpp"

namespace morvane {

/// The states that definitions made, by the state before and the name defined,
/// and one version of the tables for each content. A definition read again
/// from the same place (the text after an unclosed group or environment is
/// read once inside it and once more after it falls back) makes an equal
/// meaning; handing back the state it made the first time keeps the identity
/// of the tables. Tables of equal content made in other ways (the same
/// definitions in another order, a meaning defined away and back) are handed
/// back as the one version of that content: the identity of a version then
/// stands for its content, and failures remembered under it are found again
/// instead of the rest of the input being re-read.
class DefinitionCache {
 public:
  /// The state that defining `name` as `meaning` (equal but for positions) in
  /// `before` made, or nullptr; `nameHash` is hashName(name), worked out by
  /// the caller.
  const TexState* find(const TexState& before, TextView name, std::uint64_t nameHash, const Tex& meaning) const;
  /// Notes that defining `name` (`nameHash` = hashName(name)) as `meaning` in
  /// `before` made `after`.
  void record(const TexState& before, TextView name, std::uint64_t nameHash, const Tex* meaning, const TexState& after);
  /// How many definitions were recorded so far.
  std::size_t recorded() const { return recorded_; }
  /// The one version of `state`'s tables for their content: an earlier
  /// version of equal content, or `state`'s own, which becomes that version.
  TexState canonical(const TexState& state);

 private:
  struct Key {
    std::uint64_t macros;  // the tables' versions
    std::uint64_t environments;
    TextView name;  // arena text, alive for the conversion
    std::uint64_t nameHash;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  // The values of one key (or content hash) are a chain through one vector,
  // in the order they came: a key costs one map entry and no list of its own.
  static constexpr std::uint32_t kEnd = ~std::uint32_t{0};
  struct Chain {
    std::uint32_t first;
    std::uint32_t last;
  };
  struct Made {
    const Tex* meaning;
    TexState after;
    std::uint32_t next;  // the next of the same key, or kEnd
  };
  struct Version {
    PersistentMap table;
    std::uint32_t next;  // the next of the same content hash, or kEnd
  };
  // The table a canonicalTable call was last given, by version, and what it
  // handed back: most definitions leave one of the two tables as it was.
  struct LastCanonical {
    std::uint64_t given = 0;
    PersistentMap made;
    bool known = false;
  };
  template <class T>
  static void append(Chain& chain, std::vector<T>& values, const T& value);
  PersistentMap canonicalTable(const PersistentMap& table, LastCanonical& last);
  PersistentMap canonicalTable(const PersistentMap& table);
  // The maps only grow, and go all at once with the cache: their entries come
  // from a pool that is given back whole.
  std::pmr::monotonic_buffer_resource pool_;
  std::pmr::unordered_map<Key, Chain, KeyHash> made_{&pool_};
  std::vector<Made> mades_;
  // The versions by content hash, for canonical.
  std::pmr::unordered_map<std::uint64_t, Chain> versions_{&pool_};
  std::vector<Version> tables_;
  LastCanonical lastMacros_;
  LastCanonical lastEnvironments_;
  std::size_t recorded_ = 0;
};

}  // namespace morvane
