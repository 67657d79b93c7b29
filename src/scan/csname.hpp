// The constructed form of a control sequence: \csname, a name, \endcsname.
#pragma once

#include "combinators/primitives.hpp"
#include "model/tex.hpp"

namespace morvane::scan {

/// Blanks, "\csname" (no letter after it), blanks, a name (name characters, or
/// else any one character), blanks, "\endcsname" (no letter after it), blanks.
/// Yields a TexCommand named by a backslash and the name, without arguments;
/// only the first blanks are kept, as its blankBefore. Not tentative: once blanks
/// or the backslash are read, a failure comes after consuming input.
Reply<const Tex*> parseControlSequence(const Cursor& at, Env& env);

}  // namespace morvane::scan
