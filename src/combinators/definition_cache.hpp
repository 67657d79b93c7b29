// The definition cache: the states that definitions made, and one version of
// the tables for each content.
#pragma once

#include <cstddef>
#include <cstdint>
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
  /// `before` made, or nullptr.
  const TexState* find(const TexState& before, TextView name, const Tex& meaning) const;
  void record(const TexState& before, TextView name, const Tex* meaning, const TexState& after);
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
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  struct Made {
    const Tex* meaning;
    TexState after;
  };
  PersistentMap canonicalTable(const PersistentMap& table);
  std::unordered_map<Key, std::vector<Made>, KeyHash> made_;
  // The versions by content hash, for canonical.
  std::unordered_map<std::uint64_t, std::vector<PersistentMap>> versions_;
  std::size_t recorded_ = 0;
};

}  // namespace morvane
