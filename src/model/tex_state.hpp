// TexState: what the document has defined so far, the user state that every
// reader is handed. Two persistent tables: the macro table (control-sequence
// name with its backslash -> defining node) and the environment table
// (environment name -> its TexNewEnvironment). A definition makes a new
// state; older states stay valid for backtracking.
#pragma once

#include <span>
#include <string_view>

#include "model/persistent_map.hpp"
#include "model/tex.hpp"

namespace morvane {

struct TexState {
  PersistentMap macroState;
  PersistentMap environmentState;

  TexState withMacro(Text name, const Tex* meaning, Arena& arena) const {
    return {macroState.insert(name, meaning, arena), environmentState};
  }
  /// withMacro with `hash` = PersistentMap::hashOf(name), worked out by the caller.
  TexState withMacro(Text name, std::uint64_t hash, const Tex* meaning, Arena& arena) const {
    return {macroState.insert(name, hash, meaning, arena), environmentState};
  }
  /// withMacro with `valueHash` = meaningHash(*meaning) too.
  TexState withMacro(Text name, std::uint64_t hash, const Tex* meaning, std::uint64_t valueHash, Arena& arena) const {
    return {macroState.insert(name, hash, meaning, valueHash, arena), environmentState};
  }
  TexState withEnvironment(Text name, const Tex* definition, Arena& arena) const {
    return {macroState, environmentState.insert(name, definition, arena)};
  }
  bool sameAs(const TexState& other) const {
    return macroState.version() == other.macroState.version() &&
           environmentState.version() == other.environmentState.version();
  }
};

/// One row of the built-in register table.
struct RegisterEntry {
  std::string_view name;   // with its backslash
  std::string_view kind;   // "count", "dimen", "skip" or "token"
  std::string_view value;  // the value text as written
};

/// The 193 built-in registers, in the order of their table.
std::span<const RegisterEntry> builtInRegisters();

/// The built-in macro table: the 193 registers as TexRegistry nodes.
const PersistentMap& defaultDimentions();

/// The state every parse starts from: the built-in registers, no environments.
TexState initialState();

}  // namespace morvane
