// The one update of the definition tables: a meaning stored under the name of
// its command (or environment), except that no user macro takes over one of
// the built-in command names that the renderer treats in a way of its own.
#pragma once

#include <span>

#include "combinators/primitives.hpp"
#include "model/compare.hpp"
#include "model/tex_state.hpp"

namespace morvane::definitions {

/// The 171 protected command names, each with its backslash, in their stored order.
std::span<const TextView> protectedCommands();
/// Whether `name` (with its backslash) is one of them, compared exactly.
bool isProtectedCommand(TextView name);

/// `state` with `meaning` (a TexNewCommand, TexDef or TexRegistry) bound to the
/// commandName of its name node; a macro meaning of a protected name leaves the
/// state as it was. Any other meaning stops the run (an internal error).
TexState updateMacroList(const Tex* meaning, const TexState& state, Arena& arena);

/// The one way a definition command stores a meaning: `before` with
/// `meaning` bound by updateMacroList, or, for a TexNewEnvironment, bound to
/// its environment name in the environment table. A meaning equal to the
/// current one in every field but positions leaves `before` as it is; any
/// other change yields the one version of the tables for their content (see
/// DefinitionCache), so that equal tables have one identity.
/// `hashed`: a code list of the meaning whose items' hash was worked out as it
/// was read (see KnownItems), or none.
TexState storeDefinition(const TexState& before, Env& env, const Tex* meaning, const KnownItems& hashed = {});

/// Applies storeDefinition to the state at `at`, consumes nothing and yields `result`.
Reply<const Tex*> storeMeaning(const Cursor& at, Env& env, const Tex* meaning, const Tex* result,
                               const KnownItems& hashed = {});

}  // namespace morvane::definitions
