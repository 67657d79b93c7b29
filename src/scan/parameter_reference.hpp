// Parameter references of a macro body: blanks, a run of '#' and one digit.
#pragma once

#include "combinators/primitives.hpp"
#include "model/tex.hpp"

namespace morvane::scan {

/// Blanks, one or more '#', one decimal digit. One '#' gives a TexNewCommandArg
/// (marker "#", number 0 to 9); n >= 2 give a TexSymbol of n - 1 '#' and the
/// digit, so a nested definition finds its own parameters once the body is
/// turned back into text. Reads no control sequence, whatever its name says.
Reply<const Tex*> parameterOrControlSequence(const Cursor& at, Env& env);

/// The name the macro-body readers use for parameterOrControlSequence.
inline Reply<const Tex*> parameterReference(const Cursor& at, Env& env) { return parameterOrControlSequence(at, env); }

}  // namespace morvane::scan
