// The reader of one call's arguments built from a \def parameter text:
// delimiter texts must stand in the input, and each numbered parameter takes
// one item, or the items up to the delimiter that follows it.
#pragma once

#include "combinators/grammar.hpp"
#include "combinators/primitives.hpp"
#include "macros/argument_ends.hpp"

namespace morvane::macros {

/// Matches `parameterText` (TexDefArg and TexDefArgExp nodes) at `at`, reading
/// items with argumentItem of `mode`; yields one node list per parameter. A
/// closing brace where a parameter's argument begins cuts the call short with
/// empty arguments. A node of another kind stops the run when it is reached.
Reply<ArgumentLists> defArgumentParser(const Cursor& at, Env& env, Mode mode, NodeList parameterText);

}  // namespace morvane::macros
