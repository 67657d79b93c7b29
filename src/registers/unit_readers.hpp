// The units of a dimension: a unit keyword after blanks, and a numbered
// register (\dimen3) used as the unit, after the macros standing there are expanded.
#pragma once

#include "combinators/primitives.hpp"

namespace morvane::registers {

/// Blanks and a unit keyword ("pt", "fil", ...), tentative as a whole; yields
/// the keyword alone (static text).
Reply<TextView> unitKeyword(const Cursor& at, Env& env);

/// expandMacroInInput, then a numbered register such as \dimen3; not tentative.
Reply<Text> registerUnit(const Cursor& at, Env& env);

}  // namespace morvane::registers
