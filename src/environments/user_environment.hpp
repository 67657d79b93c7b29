// Environments that the document defined with \newenvironment: the branch of
// the "\begin" alternative for a name found in the environment table.
#pragma once

#include "combinators/grammar.hpp"
#include "combinators/primitives.hpp"

namespace morvane::environments {

/// Expands the environment `name` by its `definition`, run just after the
/// opening marker; `blank` is the blank text read before "\begin". Not built
/// yet: fails without consuming input.
Reply<const Tex*> expandEnvironment(const Cursor& afterName, Env& env, Mode mode,
                                    const TexNewEnvironment& definition, Text name, Text blank);

}  // namespace morvane::environments
