// Box registers: \newbox and \box with the register that follows them, and
// the assignment \setbox with its register and its box. Nothing of them is
// kept: no register is declared or stored, and the readers yield emptyNode.
#pragma once

#include "combinators/grammar.hpp"
#include "combinators/primitives.hpp"

namespace morvane::layout {

/// \newbox: one control sequence (a user macro met there is expanded and
/// the control sequence read from its expansion). Tentative as a whole.
Reply<const Tex*> newboxArguments(const Cursor& at, Env& env, Mode mode);
/// \box: blanks, then one or more digits, or else one control sequence.
/// Tentative as a whole.
Reply<const Tex*> boxNumber(const Cursor& at, Env& env, Mode mode);
/// \setbox: the register as `boxNumber` reads it, blanks, an optional "=",
/// blanks, and a box of `boxCommandNames` read by `boxCommand` (its node is
/// dropped). Tentative as a whole.
Reply<const Tex*> setboxArguments(const Cursor& at, Env& env, Mode mode, Point elementStart);

/// The alternative of "setbox".
Reply<const Tex*> setboxCommand(const Cursor& afterName, Env& env, Mode mode, Point elementStart, Text blank,
                                TextView name);

}  // namespace morvane::layout
