// End markers of formula content: look-aheads for the blanks and the closing
// text of a formula, tried before each element of its content. A marker never
// consumes input, whether it matches or not, so the branch that owns the
// formula reads the same blanks and closing text itself afterwards.
#pragma once

#include "combinators/primitives.hpp"

namespace morvane::math {

/// Whether blanks and then `closeText` come next; never consumes input.
Reply<Unit> formulaEndAhead(const Cursor& at, Env& env, TextView closeText);

/// The closing "$$" of a display formula.
Reply<Unit> displayDollarsEnd(const Cursor& at, Env& env);
/// The closing "\]".
Reply<Unit> displayBracketEnd(const Cursor& at, Env& env);
/// The closing "\)".
Reply<Unit> inlineParenEnd(const Cursor& at, Env& env);
/// The closing "$" (it also matches the first "$" of "$$").
Reply<Unit> inlineDollarEnd(const Cursor& at, Env& env);
/// The "}" that closes the argument of \ensuremath, read as a formula or as a command.
Reply<Unit> ensuremathEnd(const Cursor& at, Env& env);
inline Reply<Unit> ensuremathCommandEnd(const Cursor& at, Env& env) { return ensuremathEnd(at, env); }

}  // namespace morvane::math
