// Math environments: "\begin" with the name of a math environment in braces,
// up to the "\end" with the same name, read as one display formula whose
// content is parsed in mode "math". Blanks are allowed around the name inside
// both pairs of braces; the node's texts are stored without them.
#pragma once

#include "combinators/primitives.hpp"

namespace morvane::math {

/// Blanks, a run of name characters ("*", "@", letters), blanks and "}": the
/// name, accepted only when it is a math environment name. Commits once it has
/// consumed input; a name outside the table fails with an empty message.
Reply<Text> mathEnvironmentName(const Cursor& at, Env& env);

/// Whether blanks, "\end", blanks, "{", blanks, `name`, blanks and "}" come
/// next; never consumes input.
Reply<Unit> mathEnvironmentEndAhead(const Cursor& at, Env& env, TextView name);

/// Branch 3 of the math alternative: a math environment as a TexMathDisp.
Reply<const Tex*> mathEnvironmentAlternative(const Cursor& at, Env& env, Point elementStart, Text blank);

}  // namespace morvane::math
